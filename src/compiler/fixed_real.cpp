// write(r:w:d) in fixed-point notation: a routine emitted once into the program, since the
// machine's own real output drops trailing zeros.
#include "compiler/code.h"

namespace zuvu::pc {

// Parameters: r (cell 5), w (6), d (7), the file's address (8). Locals: x = |r| (9), the
// rounded scaled value n (10), a power of ten p (11), a power of two b (12), the sign (13),
// digit count (14), position (15), digit (16).
void emit_fixed_real_routine(Code& c, int label) {
  auto o = [&](const char* n, const std::string& a = "", int d = 0) { c.op(n, a, d); };
  auto lodr = [&](int cell) { o("lodr", " 0 " + std::to_string(cell * 4), 1); };
  auto strr = [&](int cell) { o("strr", " 0 " + std::to_string(cell * 4), -1); };
  auto lodi = [&](int cell) { o("lodi", " 0 " + std::to_string(cell * 4), 1); };
  auto stri = [&](int cell) { o("stri", " 0 " + std::to_string(cell * 4), -1); };
  auto real = [&](double v) { o("ldcr", " " + format_real(v), 1); };
  auto jmp = [&](const char* n, int l, int d) { c.op(n, "", d, l); };
  auto csp = [&](const char* n, int d) { o("csp", std::string("         ") + n, d); };
  enum {
    R = 5,
    W = 6,
    D = 7,
    F = 8,
    X = 9,
    N = 10,
    P = 11,
    B = 12,
    NEG = 13,
    ND = 14,
    POS = 15,
    DIG = 16
  };
  int frame = c.new_label(), depth = c.new_label();
  c.place(label);
  c.op("ent", " 0", 0, frame);
  c.op("ent", " 1", 0, depth);
  c.reset_depth();
  // x := |r|; neg := r < 0
  lodr(R);
  o("absr");
  strr(X);
  lodr(R);
  real(0);
  o("lesr", "", -1);
  o("strb", " 0 " + std::to_string(NEG * 8), -1);
  // Beyond 1e15 (or not a number) the digits are not exact: the machine's own form instead.
  int exact = c.new_label();
  lodr(X);
  real(1e15);
  o("lesr", "", -1);
  jmp("fjp", exact, -1);
  int go = c.new_label();
  jmp("ujp", go, 0);
  c.place(exact);
  lodr(R);
  lodi(W);
  o("ldci", " 15", 1);
  o("loda", " 0 " + std::to_string(F * 4), 1);
  csp("wrr", -4);
  o("retp", " 0");
  c.place(go);
  // p := 10^d
  real(1);
  strr(P);
  lodi(D);
  stri(POS);
  int pw = c.new_label(), pw_end = c.new_label();
  c.place(pw);
  lodi(POS);
  o("ldci", " 0", 1);
  o("grti", "", -1);
  jmp("fjp", pw_end, -1);
  lodr(P);
  real(10);
  o("mpyr", "", -1);
  strr(P);
  lodi(POS);
  o("deci", " 1");
  stri(POS);
  jmp("ujp", pw, 0);
  c.place(pw_end);
  // x := x * p + 0.5; n := floor(x) by powers of two
  lodr(X);
  lodr(P);
  o("mpyr", "", -1);
  real(0.5);
  o("addr", "", -1);
  strr(X);
  real(0);
  strr(N);
  real(1);
  strr(B);
  int up = c.new_label(), up_end = c.new_label();
  c.place(up);
  lodr(B);
  real(2);
  o("mpyr", "", -1);
  lodr(X);
  o("leqr", "", -1);
  jmp("fjp", up_end, -1);
  lodr(B);
  real(2);
  o("mpyr", "", -1);
  strr(B);
  jmp("ujp", up, 0);
  c.place(up_end);
  int down = c.new_label(), down_end = c.new_label(), skip = c.new_label();
  c.place(down);
  lodr(B);
  real(1);
  o("geqr", "", -1);
  jmp("fjp", down_end, -1);
  lodr(N);
  lodr(B);
  o("addr", "", -1);
  lodr(X);
  o("leqr", "", -1);
  jmp("fjp", skip, -1);
  lodr(N);
  lodr(B);
  o("addr", "", -1);
  strr(N);
  c.place(skip);
  lodr(B);
  real(2);
  o("divr", "", -1);
  strr(B);
  jmp("ujp", down, 0);
  c.place(down_end);
  // digits before the point: nd, with p := 10^(nd + d)
  o("ldci", " 1", 1);
  stri(ND);
  lodr(P);
  real(10);
  o("mpyr", "", -1);
  strr(P);
  int cnt = c.new_label(), cnt_end = c.new_label();
  c.place(cnt);
  lodr(P);
  lodr(N);
  o("leqr", "", -1);
  jmp("fjp", cnt_end, -1);
  lodi(ND);
  o("inci", " 1");
  stri(ND);
  lodr(P);
  real(10);
  o("mpyr", "", -1);
  strr(P);
  jmp("ujp", cnt, 0);
  c.place(cnt_end);
  // leading blanks: w - (nd + d + point + sign)
  int nopad = c.new_label();
  lodi(W);
  lodi(ND);
  o("subi", "", -1);
  lodi(D);
  o("subi", "", -1);
  lodi(D);
  o("ldci", " 0", 1);
  o("grti", "", -1);
  o("ord");
  o("subi", "", -1);
  o("lodb", " 0 " + std::to_string(NEG * 8), 1);
  o("ord");
  o("subi", "", -1);
  stri(DIG);
  lodi(DIG);
  o("ldci", " 0", 1);
  o("grti", "", -1);
  jmp("fjp", nopad, -1);
  o("ldcc", " $20", 1);
  lodi(DIG);
  o("loda", " 0 " + std::to_string(F * 4), 1);
  csp("wrc", -3);
  c.place(nopad);
  int nosign = c.new_label();
  o("lodb", " 0 " + std::to_string(NEG * 8), 1);
  jmp("fjp", nosign, -1);
  o("ldcc", " $2d", 1);
  o("ldci", " 1", 1);
  o("loda", " 0 " + std::to_string(F * 4), 1);
  csp("wrc", -3);
  c.place(nosign);
  // digits, from the highest position down
  lodi(ND);
  lodi(D);
  o("addi", "", -1);
  o("deci", " 1");
  stri(POS);
  lodr(P);
  real(10);
  o("divr", "", -1);
  strr(P);
  int dl = c.new_label(), dl_end = c.new_label(), nine = c.new_label(), nopoint = c.new_label();
  c.place(dl);
  lodi(POS);
  o("ldci", " 0", 1);
  o("geqi", "", -1);
  jmp("fjp", dl_end, -1);
  lodr(N);
  lodr(P);
  o("divr", "", -1);
  o("trc");
  stri(DIG);
  lodi(DIG);
  o("ldci", " 9", 1);
  o("leqi", "", -1);
  jmp("fjp", nine, -1);
  int ok = c.new_label();
  jmp("ujp", ok, 0);
  c.place(nine);
  o("ldci", " 9", 1);
  stri(DIG);
  c.place(ok);
  lodr(N);
  lodi(DIG);
  o("flt");
  lodr(P);
  o("mpyr", "", -1);
  o("subr", "", -1);
  strr(N);
  lodi(DIG);
  o("inci", " 48");
  o("chr");
  o("ldci", " 1", 1);
  o("loda", " 0 " + std::to_string(F * 4), 1);
  csp("wrc", -3);
  lodi(POS);
  lodi(D);
  o("equi", "", -1);
  lodi(D);
  o("ldci", " 0", 1);
  o("grti", "", -1);
  o("andi", "", -1);
  jmp("fjp", nopoint, -1);
  o("ldcc", " $2e", 1);
  o("ldci", " 1", 1);
  o("loda", " 0 " + std::to_string(F * 4), 1);
  csp("wrc", -3);
  c.place(nopoint);
  lodr(P);
  real(10);
  o("divr", "", -1);
  strr(P);
  lodi(POS);
  o("deci", " 1");
  stri(POS);
  jmp("ujp", dl, 0);
  c.place(dl_end);
  o("retp", " 0");
  c.define(frame, DIG);
  c.define(depth, c.max_depth() + 2);
}

}  // namespace zuvu::pc
