// Numbers read from Input after the program has looked at its next character (eoln, eof,
// input^): the machine's own reads would start after that character, so these routines read on
// from it, character by character, leaving the character after the number in input^.
#include <string>

#include "compiler/code.h"

namespace zuvu::pc {

namespace {

// The parameter (cell 5) is the variable's address; cells 6 on are the routine's own.
struct Emitter {
  Code& c;
  void o(const char* n, const std::string& a = "", int d = 0) { c.op(n, a, d); }
  void jmp(const char* n, int l, int d) { c.op(n, "", d, l); }
  void csp(const char* n, int d) { o("csp", std::string("         ") + n, d); }
  void buffer() { o("ldoc", " 40", 1); }
  void is_char(const char* hex) {
    buffer();
    o("ldcc", std::string(" $") + hex, 1);
    o("equc", "", -1);
  }
  void get() {
    o("lao", " 40", 1);
    csp("get", -1);
  }
  static std::string word(int cell) { return " 0 " + std::to_string(cell * 4); }
  // Skips blanks (line ends read as blanks) up to the end of Input, which goes to `end`.
  void skip_blanks(int end) {
    int loop = c.new_label(), blank = c.new_label(), more = c.new_label(), out = c.new_label();
    c.place(loop);
    is_char("20");
    jmp("fjp", out, -1);
    c.place(blank);
    o("lao", " 40", 1);
    csp("eof", 0);
    jmp("fjp", more, -1);
    jmp("ujp", end, 0);
    c.place(more);
    get();
    jmp("ujp", loop, 0);
    c.place(out);
  }
  // The sign: byte of cell `neg` set for '-'; a '-' or '+' is passed over.
  void sign(int neg) {
    int plus = c.new_label(), out = c.new_label();
    o("ldcb", " 0", 1);
    o("strb", " 0 " + std::to_string(neg * 8), -1);
    is_char("2d");
    jmp("fjp", plus, -1);
    o("ldcb", " 1", 1);
    o("strb", " 0 " + std::to_string(neg * 8), -1);
    get();
    jmp("ujp", out, 0);
    c.place(plus);
    is_char("2b");
    jmp("fjp", out, -1);
    get();
    c.place(out);
  }
  // Jumps to `no` unless input^ is a digit.
  void digit_or(int no) {
    buffer();
    o("ldcc", " $30", 1);
    o("geqc", "", -1);
    jmp("fjp", no, -1);
    buffer();
    o("ldcc", " $39", 1);
    o("leqc", "", -1);
    jmp("fjp", no, -1);
  }
  void digit_value() {
    buffer();
    o("ord");
    o("deci", " 48");
  }
  // cell := cell * 10 + digit for each digit in the buffer, up to the first that is none;
  // `loop` is placed before and `done` after.
  void digits_into(int cell, int loop, int done) {
    c.place(loop);
    digit_or(done);
    o("lodi", word(cell), 1);
    o("ldci", " 10", 1);
    o("mpyi", "", -1);
    digit_value();
    o("addi", "", -1);
    o("stri", word(cell), -1);
    get();
    jmp("ujp", loop, 0);
    c.place(done);
  }
};

}  // namespace

void emit_read_int_routine(Code& c, int label) {
  Emitter e{c};
  enum { ADDR = 5, VAL = 6, NEG = 7 };
  int frame = c.new_label(), depth = c.new_label(), ret = c.new_label();
  c.place(label);
  c.op("ent", " 0", 0, frame);
  c.op("ent", " 1", 0, depth);
  c.reset_depth();
  e.skip_blanks(ret);
  e.sign(NEG);
  // No digit: nothing is stored, as the machine leaves a variable when no number comes.
  int digits = c.new_label(), loop = c.new_label(), done = c.new_label();
  e.digit_or(ret);
  c.place(digits);
  e.o("ldci", " 0", 1);
  e.o("stri", Emitter::word(VAL), -1);
  e.digits_into(VAL, loop, done);
  e.o("loda", Emitter::word(ADDR), 1);
  e.o("lodi", Emitter::word(VAL), 1);
  int pos = c.new_label();
  e.o("lodb", " 0 " + std::to_string(NEG * 8), 1);
  e.jmp("fjp", pos, -1);
  e.o("ngti");
  c.place(pos);
  e.o("stoi", "", -2);
  c.place(ret);
  e.o("retp", " 0");
  c.define(frame, NEG);
  c.define(depth, c.max_depth() + 2);
}

void emit_read_real_routine(Code& c, int label) {
  Emitter e{c};
  enum { ADDR = 5, VAL = 6, NEG = 7, SCALE = 8, EXP = 9, ENEG = 10 };
  auto lodr = [&](int cell) { e.o("lodr", Emitter::word(cell), 1); };
  auto strr = [&](int cell) { e.o("strr", Emitter::word(cell), -1); };
  auto real = [&](double v) { e.o("ldcr", " " + format_real(v), 1); };
  int frame = c.new_label(), depth = c.new_label(), ret = c.new_label();
  c.place(label);
  c.op("ent", " 0", 0, frame);
  c.op("ent", " 1", 0, depth);
  c.reset_depth();
  e.skip_blanks(ret);
  e.sign(NEG);
  e.digit_or(ret);
  real(0);
  strr(VAL);
  real(1);
  strr(SCALE);
  // the digits before the point
  int whole = c.new_label(), point = c.new_label();
  c.place(whole);
  e.digit_or(point);
  lodr(VAL);
  real(10);
  e.o("mpyr", "", -1);
  e.digit_value();
  e.o("flt");
  e.o("addr", "", -1);
  strr(VAL);
  e.get();
  e.jmp("ujp", whole, 0);
  c.place(point);
  // a point and the digits after it, each dividing the scale by ten
  int exponent = c.new_label(), frac = c.new_label();
  e.is_char("2e");
  e.jmp("fjp", exponent, -1);
  e.get();
  c.place(frac);
  e.digit_or(exponent);
  lodr(VAL);
  real(10);
  e.o("mpyr", "", -1);
  e.digit_value();
  e.o("flt");
  e.o("addr", "", -1);
  strr(VAL);
  lodr(SCALE);
  real(10);
  e.o("divr", "", -1);
  strr(SCALE);
  e.get();
  e.jmp("ujp", frac, 0);
  c.place(exponent);
  // e or E, a sign, and the exponent's digits
  int apply = c.new_label(), has_e = c.new_label();
  e.o("ldci", " 0", 1);
  e.o("stri", Emitter::word(EXP), -1);
  e.is_char("65");
  e.jmp("fjp", has_e, -1);
  int go = c.new_label();
  e.jmp("ujp", go, 0);
  c.place(has_e);
  e.is_char("45");
  e.jmp("fjp", apply, -1);
  c.place(go);
  e.get();
  e.sign(ENEG);
  int eloop = c.new_label(), edone = c.new_label();
  e.digits_into(EXP, eloop, edone);
  // the exponent scales by tens, up or down
  int up = c.new_label(), down = c.new_label();
  e.o("lodb", " 0 " + std::to_string(ENEG * 8), 1);
  e.jmp("fjp", up, -1);
  // scale := scale OP 10, exp times
  auto scale_loop = [&](int loop, const char* op) {
    c.place(loop);
    e.o("lodi", Emitter::word(EXP), 1);
    e.o("ldci", " 0", 1);
    e.o("grti", "", -1);
    e.jmp("fjp", apply, -1);
    lodr(SCALE);
    real(10);
    e.o(op, "", -1);
    strr(SCALE);
    e.o("lodi", Emitter::word(EXP), 1);
    e.o("deci", " 1");
    e.o("stri", Emitter::word(EXP), -1);
    e.jmp("ujp", loop, 0);
  };
  scale_loop(down, "divr");
  scale_loop(up, "mpyr");
  c.place(apply);
  e.o("loda", Emitter::word(ADDR), 1);
  lodr(VAL);
  lodr(SCALE);
  e.o("mpyr", "", -1);
  int pos = c.new_label();
  e.o("lodb", " 0 " + std::to_string(NEG * 8), 1);
  e.jmp("fjp", pos, -1);
  e.o("ngtr");
  c.place(pos);
  e.o("stor", "", -2);
  c.place(ret);
  e.o("retp", " 0");
  c.define(frame, ENEG);
  c.define(depth, c.max_depth() + 2);
}

}  // namespace zuvu::pc
