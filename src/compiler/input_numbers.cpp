// Numbers read from Input after the program has looked at its next character (eoln, eof,
// input^): the machine's own reads would start after that character, so these routines read on
// from it, character by character, leaving the character after the number in input^.
#include <string>

#include "compiler/code.h"
#include "compiler/stack_extent.h"

namespace zuvu::pc {

namespace {

// The parameter (cell 5) is the variable's address; cells 6 on are the routine's own.
struct Emitter {
  Code& c;
  void o(const char* n, const std::string& a = "") { c.op(n, a); }
  void jmp(const char* n, int l) { c.op(n, "", l); }
  void csp(const char* n) { o("csp", std::string("         ") + n); }
  void buffer() { o("ldoc", " 40"); }
  void is_char(const char* hex) {
    buffer();
    o("ldcc", std::string(" $") + hex);
    o("equc", "");
  }
  void get() {
    o("lao", " 40");
    csp("get");
  }
  static std::string word(int cell) { return " 0 " + std::to_string(cell * 4); }
  // Skips blanks (line ends read as blanks) up to the end of Input, which goes to `end`.
  void skip_blanks(int end) {
    int loop = c.new_label(), blank = c.new_label(), more = c.new_label(), out = c.new_label();
    c.place(loop);
    is_char("20");
    jmp("fjp", out);
    c.place(blank);
    o("lao", " 40");
    csp("eof");
    jmp("fjp", more);
    jmp("ujp", end);
    c.place(more);
    get();
    jmp("ujp", loop);
    c.place(out);
  }
  // The sign: byte of cell `neg` set for '-'; a '-' or '+' is passed over.
  void sign(int neg) {
    int plus = c.new_label(), out = c.new_label();
    o("ldcb", " 0");
    o("strb", " 0 " + std::to_string(neg * 8));
    is_char("2d");
    jmp("fjp", plus);
    o("ldcb", " 1");
    o("strb", " 0 " + std::to_string(neg * 8));
    get();
    jmp("ujp", out);
    c.place(plus);
    is_char("2b");
    jmp("fjp", out);
    get();
    c.place(out);
  }
  // Jumps to `no` unless input^ is a digit.
  void digit_or(int no) {
    buffer();
    o("ldcc", " $30");
    o("geqc", "");
    jmp("fjp", no);
    buffer();
    o("ldcc", " $39");
    o("leqc", "");
    jmp("fjp", no);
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
    o("lodi", word(cell));
    o("ldci", " 10");
    o("mpyi", "");
    digit_value();
    o("addi", "");
    o("stri", word(cell));
    get();
    jmp("ujp", loop);
    c.place(done);
  }
};

}  // namespace

void emit_read_int_routine(Code& c, int label) {
  Emitter e{c};
  enum { ADDR = 5, VAL = 6, NEG = 7 };
  int frame = c.new_label(), depth = c.new_label(), ret = c.new_label();
  size_t start = c.mark();
  c.place(label);
  c.op("ent", " 0", frame);
  c.op("ent", " 1", depth);
  e.skip_blanks(ret);
  e.sign(NEG);
  // No digit: nothing is stored, as the machine leaves a variable when no number comes.
  int digits = c.new_label(), loop = c.new_label(), done = c.new_label();
  e.digit_or(ret);
  c.place(digits);
  e.o("ldci", " 0");
  e.o("stri", Emitter::word(VAL));
  e.digits_into(VAL, loop, done);
  e.o("loda", Emitter::word(ADDR));
  e.o("lodi", Emitter::word(VAL));
  int pos = c.new_label();
  e.o("lodb", " 0 " + std::to_string(NEG * 8));
  e.jmp("fjp", pos);
  e.o("ngti");
  c.place(pos);
  e.o("stoi", "");
  c.place(ret);
  e.o("retp", " 0");
  c.define(frame, NEG);
  c.define(depth, stack_extent(c.entries(), start) + 2);
}

void emit_read_real_routine(Code& c, int label) {
  Emitter e{c};
  enum { ADDR = 5, VAL = 6, NEG = 7, SCALE = 8, EXP = 9, ENEG = 10 };
  auto lodr = [&](int cell) { e.o("lodr", Emitter::word(cell)); };
  auto strr = [&](int cell) { e.o("strr", Emitter::word(cell)); };
  auto real = [&](double v) { e.o("ldcr", " " + format_real(v)); };
  int frame = c.new_label(), depth = c.new_label(), ret = c.new_label();
  size_t start = c.mark();
  c.place(label);
  c.op("ent", " 0", frame);
  c.op("ent", " 1", depth);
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
  e.o("mpyr", "");
  e.digit_value();
  e.o("flt");
  e.o("addr", "");
  strr(VAL);
  e.get();
  e.jmp("ujp", whole);
  c.place(point);
  // a point and the digits after it, each dividing the scale by ten
  int exponent = c.new_label(), frac = c.new_label();
  e.is_char("2e");
  e.jmp("fjp", exponent);
  e.get();
  c.place(frac);
  e.digit_or(exponent);
  lodr(VAL);
  real(10);
  e.o("mpyr", "");
  e.digit_value();
  e.o("flt");
  e.o("addr", "");
  strr(VAL);
  lodr(SCALE);
  real(10);
  e.o("divr", "");
  strr(SCALE);
  e.get();
  e.jmp("ujp", frac);
  c.place(exponent);
  // e or E, a sign, and the exponent's digits
  int apply = c.new_label(), has_e = c.new_label();
  e.o("ldci", " 0");
  e.o("stri", Emitter::word(EXP));
  e.is_char("65");
  e.jmp("fjp", has_e);
  int go = c.new_label();
  e.jmp("ujp", go);
  c.place(has_e);
  e.is_char("45");
  e.jmp("fjp", apply);
  c.place(go);
  e.get();
  e.sign(ENEG);
  int eloop = c.new_label(), edone = c.new_label();
  e.digits_into(EXP, eloop, edone);
  // the exponent scales by tens, up or down
  int up = c.new_label(), down = c.new_label();
  e.o("lodb", " 0 " + std::to_string(ENEG * 8));
  e.jmp("fjp", up);
  // scale := scale OP 10, exp times
  auto scale_loop = [&](int loop, const char* op) {
    c.place(loop);
    e.o("lodi", Emitter::word(EXP));
    e.o("ldci", " 0");
    e.o("grti", "");
    e.jmp("fjp", apply);
    lodr(SCALE);
    real(10);
    e.o(op, "");
    strr(SCALE);
    e.o("lodi", Emitter::word(EXP));
    e.o("deci", " 1");
    e.o("stri", Emitter::word(EXP));
    e.jmp("ujp", loop);
  };
  scale_loop(down, "divr");
  scale_loop(up, "mpyr");
  c.place(apply);
  e.o("loda", Emitter::word(ADDR));
  lodr(VAL);
  lodr(SCALE);
  e.o("mpyr", "");
  int pos = c.new_label();
  e.o("lodb", " 0 " + std::to_string(NEG * 8));
  e.jmp("fjp", pos);
  e.o("ngtr");
  c.place(pos);
  e.o("stor", "");
  c.place(ret);
  e.o("retp", " 0");
  c.define(frame, ENEG);
  c.define(depth, stack_extent(c.entries(), start) + 2);
}

}  // namespace zuvu::pc
