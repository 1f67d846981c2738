// write(r:w:d) in fixed-point notation: a routine emitted once into the program, since the
// machine's own real output drops trailing zeros.
#include "compiler/code.h"
#include "compiler/stack_extent.h"

namespace zuvu::pc {

// Parameters: r (cell 5), w (6), d (7), the file's address (8). The integer part and the
// fraction are taken apart before scaling, so the fraction's digits are exact while d is at
// most 15 (a double holds no more); the integer part is written exactly by the machine.
void emit_fixed_real_routine(Code& c, int label) {
  enum {
    R = 5,
    W = 6,
    D = 7,
    F = 8,
    X = 9,
    IP = 10,
    FR = 11,
    P = 12,
    N = 13,
    B = 14,
    NEG = 15,
    T = 16,
    DIG = 17,
    CNT = 18,
    Y = 19
  };
  auto o = [&](const char* n, const std::string& a = "") { c.op(n, a); };
  auto word = [](int cell) { return " 0 " + std::to_string(cell * 4); };
  auto lodr = [&](int cell) { o("lodr", word(cell)); };
  auto strr = [&](int cell) { o("strr", word(cell)); };
  auto lodi = [&](int cell) { o("lodi", word(cell)); };
  auto stri = [&](int cell) { o("stri", word(cell)); };
  auto real = [&](double v) { o("ldcr", " " + format_real(v)); };
  auto jmp = [&](const char* n, int l) { c.op(n, "", l); };
  auto csp = [&](const char* n) { o("csp", std::string("         ") + n); };
  auto file = [&]() { o("loda", word(F)); };
  // cell := bound when it compares with bound by `beyond` (grti: above it, lesi: below it);
  // `past` is the label placed after.
  auto clamp = [&](int cell, int bound, const char* beyond, int past) {
    lodi(cell);
    o("ldci", " " + std::to_string(bound));
    o(beyond, "");
    jmp("fjp", past);
    o("ldci", " " + std::to_string(bound));
    stri(cell);
    c.place(past);
  };
  auto put_char = [&](const char* hex) {
    o("ldcc", std::string(" $") + hex);
    o("ldci", " 1");
    file();
    csp("wrc");
  };
  // floor(src) into dst for 0 <= src < 2^53, by powers of two (the machine's trc keeps 16 bits).
  auto floor_into = [&](int src, int dst) {
    real(0);
    strr(dst);
    real(1);
    strr(B);
    int up = c.new_label(), up_end = c.new_label();
    c.place(up);
    lodr(B);
    real(2);
    o("mpyr", "");
    lodr(src);
    o("leqr", "");
    jmp("fjp", up_end);
    lodr(B);
    real(2);
    o("mpyr", "");
    strr(B);
    jmp("ujp", up);
    c.place(up_end);
    int down = c.new_label(), down_end = c.new_label(), skip = c.new_label();
    c.place(down);
    lodr(B);
    real(1);
    o("geqr", "");
    jmp("fjp", down_end);
    lodr(dst);
    lodr(B);
    o("addr", "");
    lodr(src);
    o("leqr", "");
    jmp("fjp", skip);
    lodr(dst);
    lodr(B);
    o("addr", "");
    strr(dst);
    c.place(skip);
    lodr(B);
    real(2);
    o("divr", "");
    strr(B);
    jmp("ujp", down);
    c.place(down_end);
  };
  // Writes the `count` (cell) digits of value (cell) from the power of ten in T down.
  auto digits = [&](int value) {
    int loop = c.new_label(), end = c.new_label(), low = c.new_label(), ok = c.new_label();
    c.place(loop);
    lodi(CNT);
    o("ldci", " 0");
    o("grti", "");
    jmp("fjp", end);
    lodr(value);
    lodr(T);
    o("divr", "");
    o("trc");
    stri(DIG);
    clamp(DIG, 9, "grti", low);
    clamp(DIG, 0, "lesi", ok);
    lodr(value);
    lodi(DIG);
    o("flt");
    lodr(T);
    o("mpyr", "");
    o("subr", "");
    strr(value);
    lodi(DIG);
    o("inci", " 48");
    o("chr");
    o("ldci", " 1");
    file();
    csp("wrc");
    lodr(T);
    real(10);
    o("divr", "");
    strr(T);
    lodi(CNT);
    o("deci", " 1");
    stri(CNT);
    jmp("ujp", loop);
    c.place(end);
  };

  int frame = c.new_label(), depth = c.new_label();
  size_t start = c.mark();
  c.place(label);
  c.op("ent", " 0", frame);
  c.op("ent", " 1", depth);
  lodr(R);
  o("absr");
  strr(X);
  lodr(R);
  real(0);
  o("lesr", "");
  o("strb", " 0 " + std::to_string(NEG * 8));
  // Infinities and NaNs: the machine's own form.
  int finite = c.new_label();
  lodr(X);
  real(1.7976931348623157e308);
  o("leqr", "");
  jmp("fjp", finite);
  int go = c.new_label();
  jmp("ujp", go);
  c.place(finite);
  lodr(R);
  lodi(W);
  o("ldci", " 15");
  file();
  csp("wrr");
  o("retp", " 0");
  c.place(go);
  // ip and fraction: from 2^52 up a double is a whole number.
  int small = c.new_label(), split = c.new_label();
  lodr(X);
  real(4503599627370496.0);
  o("lesr", "");
  jmp("fjp", small);
  floor_into(X, IP);
  lodr(X);
  lodr(IP);
  o("subr", "");
  strr(FR);
  jmp("ujp", split);
  c.place(small);
  lodr(X);
  strr(IP);
  real(0);
  strr(FR);
  c.place(split);
  // p := 10^d; n := round(fraction * p), carried into ip when it reaches p
  real(1);
  strr(P);
  lodi(D);
  stri(CNT);
  int pw = c.new_label(), pw_end = c.new_label();
  c.place(pw);
  lodi(CNT);
  o("ldci", " 0");
  o("grti", "");
  jmp("fjp", pw_end);
  lodr(P);
  real(10);
  o("mpyr", "");
  strr(P);
  lodi(CNT);
  o("deci", " 1");
  stri(CNT);
  jmp("ujp", pw);
  c.place(pw_end);
  lodr(FR);
  lodr(P);
  o("mpyr", "");
  real(0.5);
  o("addr", "");
  strr(Y);
  floor_into(Y, N);
  int nocarry = c.new_label();
  lodr(N);
  lodr(P);
  o("geqr", "");
  jmp("fjp", nocarry);
  lodr(N);
  lodr(P);
  o("subr", "");
  strr(N);
  lodr(IP);
  real(1);
  o("addr", "");
  strr(IP);
  c.place(nocarry);
  // The integer part, with its sign and the blanks before it, by the machine's "%*.*g": a
  // whole number with a precision of 320 digits is written with all of its digits.
  lodr(IP);
  int positive = c.new_label();
  o("lodb", " 0 " + std::to_string(NEG * 8));
  jmp("fjp", positive);
  o("ngtr");
  c.place(positive);
  lodi(W);
  int no_point = c.new_label();
  lodi(D);
  o("ldci", " 0");
  o("grti", "");
  jmp("fjp", no_point);
  lodi(D);
  o("subi", "");
  o("deci", " 1");
  c.place(no_point);
  // a width too small for the number is no width (a negative one would left-justify)
  stri(DIG);
  clamp(DIG, 0, "lesi", c.new_label());
  lodi(DIG);
  o("ldci", " 320");
  file();
  csp("wrr");
  // the point and the fraction's d digits
  int done = c.new_label();
  lodi(D);
  o("ldci", " 0");
  o("grti", "");
  jmp("fjp", done);
  put_char("2e");
  lodr(P);
  real(10);
  o("divr", "");
  strr(T);
  lodi(D);
  stri(CNT);
  digits(N);
  c.place(done);
  o("retp", " 0");
  c.define(frame, Y);
  c.define(depth, stack_extent(c.entries(), start) + 2);
}

}  // namespace zuvu::pc
