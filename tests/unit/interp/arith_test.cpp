// Arithmetic, conversions, logic, shifts, comparisons, range checks and the zero-divisor check.
#include <bit>
#include <cmath>
#include <limits>

#include "as_process.h"
#include "machine/opcodes.h"
#include "vm.h"

namespace zuvu::testing_vm {
namespace {

using Arith = Vm;

// Rows like this drive the table tests: the left operand is pushed first, the right one on top of
// it, one instruction runs, and the new top of the stack is compared with want. The p field is the
// type code, 6 for integers and 2 for reals, and tells most opcodes how to read the cells.
struct IntBinary {
  int op, p, left, right, want;
};

// Results keep the low 16 bits as a signed value: 300 * 300 = 90000, less 65536, gives 24464, and
// 3 shifted left by 14 is 49152, which reads as -16384. The remainder takes the sign of the left
// operand, so -7 and 2 give -1. Large shift counts are not reduced: shifting -16 right by 16
// leaves its sign, -1.
TEST_F(Arith, IntegerBinaryWrapsAndTruncatesTowardZero) {
  const IntBinary cases[] = {
      {Op::add, 6, 32767, 1, -32768},
      {Op::add, 6, -5, 3, -2},
      {Op::sub, 6, -32768, 1, 32767},
      {Op::mpy, 6, 300, 300, 24464},
      {Op::mpy, 6, -32768, -1, -32768},
      {Op::div, 6, -7, 2, -3},
      {Op::div, 6, 7, -2, -3},
      {Op::div, 6, -32768, 2, -16384},
      {Op::mod, 6, -7, 2, -1},
      {Op::mod, 6, 7, -2, 1},
      {Op::mod, 2, 17, 5, 2},  // mod is integer whatever p says
      {Op::and_, 6, 0x0ff0, 0x3c3c, 0x0c30},
      {Op::ior, 6, 0x0ff0, 0x3c3c, 0x3ffc},
      {Op::xor_, 6, 0x0ff0, 0x3c3c, 0x33cc},
      {Op::shr, 6, -16, 2, -4},
      {Op::shr, 6, -16, 16, -1},
      {Op::shr, 6, 16, 200, 0},
      {Op::shl, 6, 3, 14, -16384},
      {Op::shl, 6, 3, 16, 0},
      {Op::shl, 6, -1, 15, -32768},
  };
  for (const IntBinary& c : cases) {
    SetUp();
    push_addr(c.left, 777);  // word 1 must survive an integer result
    push_int(c.right);
    exec({{c.op, c.p}});
    EXPECT_EQ(m.sp, 0);
    EXPECT_EQ(top_int(), c.want) << "op " << c.op << " " << c.left << ", " << c.right;
    EXPECT_EQ(top_w1(), 777) << "op " << c.op;
  }
}

// 32768 does not fit in 16 bits, so negation and abs return -32768 unchanged. ord keeps byte 0,
// and integer not flips 16 bits, so 0x00ff becomes 0xff00, or -256.
TEST_F(Arith, IntegerUnary) {
  struct Case {
    int op, v, want;
  };
  const Case cases[] = {
      {Op::ngt, -32768, -32768}, {Op::ngt, 5, -5},         {Op::abs, -32768, -32768},
      {Op::abs, -9, 9},          {Op::sqr, 300, 24464},    {Op::sqr, -181, 32761},
      {Op::odd, -3, 1},          {Op::odd, 4, 0},          {Op::ord, 0x1241, 0x41},
      {Op::chr, -1, 255},        {Op::not_, 0x00ff, -256},
  };
  for (const Case& c : cases) {
    SetUp();
    push_int(c.v);
    exec({{c.op, 6}});
    EXPECT_EQ(top_int(), c.want) << "op " << c.op << " " << c.v;
  }
}

// The add rows with type codes 0 and 12 show that the real form is not tied to code 2. Overflow
// gives infinity and does not end the run.
TEST_F(Arith, RealArithmeticIsIeee) {
  struct Case {
    int op, p;
    double left, right, want;
  };
  const double inf = std::numeric_limits<double>::infinity();
  const Case cases[] = {
      {Op::add, 2, 1.5, 2.25, 3.75},   {Op::sub, 2, 1.5, 2.25, -0.75},
      {Op::mpy, 2, 1.5, -2.0, -3.0},   {Op::div, 2, 1.0, 4.0, 0.25},
      {Op::div, 2, 1.0, 0.0, inf},  // after a zdv report that the countdown survived
      {Op::add, 0, 1e308, 1e308, inf}, {Op::add, 12, 0.5, 0.5, 1.0},
  };
  for (const Case& c : cases) {
    SetUp();
    push_real(c.left);
    push_real(c.right);
    exec({{c.op, c.p}});
    EXPECT_EQ(m.sp, 0);
    EXPECT_EQ(top_real(), c.want) << "op " << c.op;
  }
  const Case unary[] = {
      {Op::ngt, 2, 2.5, 0, -2.5}, {Op::abs, 2, -2.5, 0, 2.5}, {Op::sqr, 2, -1.5, 0, 2.25}};
  for (const Case& c : unary) {
    SetUp();
    push_real(c.left);
    exec({{c.op, c.p}});
    EXPECT_EQ(top_real(), c.want) << "op " << c.op;
  }
}

TEST_F(Arith, Conversions) {
  push_int(-3);
  push_int(7);
  // flo converts the cell under the top and flt the top itself, so the pair turns both integers
  // into reals in place.
  exec({{Op::flo}, {Op::flt}});
  EXPECT_EQ(top_real(), 7.0);
  EXPECT_EQ(load_real(m, cell_address(0)), -3.0);

  struct Case {
    int op;
    double v;
    int want;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // rnd moves halves away from zero and trc drops the fraction. The value passes through a 64-bit
  // integer whose low 16 bits remain: 70000 - 65536 = 4464, and -32769 becomes 0x7fff, or 32767.
  const Case cases[] = {
      {Op::rnd, 2.5, 3},
      {Op::rnd, -2.5, -3},
      {Op::rnd, -0.4, 0},
      {Op::rnd, 2.4999, 2},
      {Op::trc, -2.7, -2},
      {Op::trc, 2.7, 2},
      {Op::trc, 70000.0, 4464},
      {Op::trc, -32769.0, 32767},
      {Op::trc, nan, 0},
      {Op::rnd, nan, 0},
      {Op::trc, 1e300, -1},  // INT64_MAX keeps 0xffff
      {Op::trc, -1e300, 0},  // INT64_MIN keeps 0
      {Op::rnd, std::numeric_limits<double>::infinity(), -1},
  };
  for (const Case& c : cases) {
    SetUp();
    push_real(c.v);
    exec({{c.op}});
    EXPECT_EQ(top_int(), c.want) << "op " << c.op << " " << c.v;
  }
}

TEST_F(Arith, BooleanLogic) {
  struct Case {
    int op, left, right, want;
  };
  // xor keeps left when right is zero and otherwise complements it, so 0 and 5 give 1, not 5.
  const Case cases[] = {
      {Op::xor_, 1, 1, 0}, {Op::xor_, 1, 0, 1}, {Op::xor_, 0, 1, 1},
      {Op::xor_, 0, 0, 0}, {Op::xor_, 0, 5, 1},  // any non-zero right complements
  };
  for (const Case& c : cases) {
    SetUp();
    push_byte(c.left);
    push_byte(c.right);
    exec({{c.op, kTypeBoolean, 1000}});  // xor reads a label but never jumps
    EXPECT_EQ(m.sp, 0);
    EXPECT_EQ(top_byte(), c.want) << c.left << " xor " << c.right;
  }
  const int nots[][2] = {{0, 1}, {1, 0}, {7, 0}};
  for (const auto& n : nots) {
    SetUp();
    push_byte(n[0]);
    exec({{Op::not_, kTypeBoolean}});
    EXPECT_EQ(top_byte(), n[1]);
  }
}

// Both paths end with sp 0, so the value tells them apart. A jump leaves the operand as it was, 3
// staying 3 and not becoming 1; otherwise it is popped and ldc puts 55 in the same cell.
TEST_F(Arith, ShortCircuitAndOrJumpWithTheDecidingValueLeft) {
  // and/ior at 0, then a push at 1 marks the fall-through path; the jump goes to 3.
  struct Case {
    int op, left;
    bool jumps;
  };
  const Case cases[] = {
      {Op::and_, 0, true}, {Op::and_, 1, false}, {Op::ior, 3, true}, {Op::ior, 0, false}};
  for (const Case& c : cases) {
    SetUp();
    push_byte(c.left);
    exec({{c.op, kTypeBoolean, 3}, {Op::ldc, kTypeInteger, 55}, {Op::ujp, 0, 2001}});
    if (c.jumps) {
      EXPECT_EQ(m.sp, 0) << "op " << c.op;
      EXPECT_EQ(top_byte(), c.left);
    } else {
      EXPECT_EQ(m.sp, 0) << "op " << c.op;  // popped, then the right operand's code ran
      EXPECT_EQ(top_int(), 55);
    }
  }
}

// Comparisons: left then right pushed; the result is B0 of the new top, or an error report.
struct Compare {
  int op, p;
  uint64_t left, right;
  int want;  // -1: the comparison's error report and no result
};

// Gives a real's bit pattern as an integer, so real operands fit the same columns as the other
// types.
constexpr uint64_t R(double d) {
  return std::bit_cast<uint64_t>(d);
}

TEST_F(Arith, ComparisonsByTypeCode) {
  // Boolean rows with bytes other than 0 and 1 pin down how the result is formed: equ of 5 and 2
  // leaves 5, and leq of 3 and 7 leaves 7.
  const Compare cases[] = {
      // integers: signed word 0 only
      {Op::les, 6, 0xaaaa0000ffff, 0x5555000000001, 1},  // -1 < 1
      {Op::equ, 6, 0x1111000000005, 0x2222000000005, 1},
      {Op::geq, 6, 3, 3, 1},
      {Op::grt, 6, 3, 3, 0},
      {Op::leq, 6, 0x8000, 0x7fff, 1},
      {Op::neq, 6, 3, 4, 1},
      // chars: unsigned byte 0
      {Op::grt, 5, 0xff, 0x01, 1},
      {Op::les, 5, 0x141, 0x242, 1},
      {Op::equ, 5, 0x141, 0x241, 1},
      // reals
      {Op::les, 2, R(-1.5), R(2.0), 1},
      {Op::equ, 2, R(0.0), R(-0.0), 1},
      {Op::neq, 2, R(NAN), R(NAN), 1},
      {Op::geq, 2, R(1.0), R(2.0), 0},
      // addresses: equality only, both words
      {Op::equ, 1, 0x00020005, 0x00020005, 1},
      {Op::equ, 1, 0x00020005, 0x00030005, 0},
      {Op::neq, 1, 0x00020005, 0x00030005, 1},
      {Op::geq, 1, 0, 0, -1},
      {Op::grt, 1, 0, 0, -1},
      {Op::leq, 1, 0, 0, -1},
      {Op::les, 1, 0, 0, -1},
      // sets: inclusion for leq and geq
      {Op::leq, 3, 0b10, 0b110, 1},
      {Op::leq, 3, 0b110, 0b10, 0},
      {Op::geq, 3, 0b110, 0b10, 1},
      {Op::equ, 3, 1ull << 63, 1ull << 63, 1},
      {Op::neq, 3, 1, 1ull << 63 | 1, 1},
      {Op::grt, 3, 0, 0, -1},
      {Op::les, 3, 0, 0, -1},
      // booleans: byte rules
      {Op::equ, 4, 1, 1, 1},
      {Op::equ, 4, 0, 1, 0},
      {Op::equ, 4, 0, 0, 1},
      {Op::equ, 4, 1, 0, 0},
      {Op::equ, 4, 5, 2, 5},
      {Op::neq, 4, 1, 1, 0},
      {Op::neq, 4, 1, 0, 1},
      {Op::neq, 4, 0, 1, 1},
      {Op::leq, 4, 0, 0, 1},
      {Op::leq, 4, 1, 0, 0},
      {Op::leq, 4, 1, 1, 1},
      {Op::leq, 4, 3, 7, 7},
      {Op::geq, 4, 1, 1, -1},
      {Op::grt, 4, 1, 1, -1},
      {Op::les, 4, 1, 1, -1},
      // other type codes: only the pop
      {Op::equ, 7, 0x42, 0x42, 0x42},
      {Op::les, 12, 0x42, 0x43, 0x42},
  };
  // Indexed by opcode minus 16. The first three entries are null, so a new row with want -1 needs
  // an opcode that has a message; a null pointer must not be appended to the string.
  const char* messages[] = {nullptr,
                            nullptr,
                            nullptr,
                            "Pointer or Boolean comparison error: >=",
                            "Pointer, set, or Boolean comparison error: >",
                            "Pointer comparison error: <= .",
                            "Pointer, set, or logical comparison error: <"};
  for (const Compare& c : cases) {
    SetUp();
    bool whole_cell = c.p == kTypeReal || c.p == kTypeSet;
    // Reals and sets use the whole 64 bits, where the marker in byte 7 would change the operand.
    push_set(whole_cell ? c.left : c.left | 0xee00000000000000);  // byte 7 must survive
    push_set(c.right);
    std::string out = exec({{c.op, c.p}});
    SCOPED_TRACE("op " + std::to_string(c.op) + " p " + std::to_string(c.p));
    EXPECT_EQ(m.sp, 0);
    if (!whole_cell) {
      EXPECT_EQ(m.mem[7], 0xee);
    }
    if (c.want < 0) {
      EXPECT_EQ(out, std::string("\n") + messages[c.op - 16] +
                         "\npc = 0      sp = 0     mp = 0      np = 1281   ep = 5      p = " +
                         std::to_string(c.p) + (c.p < 10 ? "     " : "    ") + "q = 0    \n");
      EXPECT_EQ(top_byte(), static_cast<uint8_t>(c.left));  // no result written
    } else {
      EXPECT_EQ(out, "");
      EXPECT_EQ(top_byte(), c.want);
    }
  }
}

TEST_F(Arith, StringComparisonsCompareQBytesUnsigned) {
  auto put = [&](int at, const char* s) {
    // The closing zero is not copied, so q alone sets the length compared: abc and abd are equal
    // for q 2 and differ for 3.
    for (int i = 0; s[i]; ++i) m.mem[at + i] = static_cast<uint8_t>(s[i]);
  };
  struct Case {
    const char* left;
    const char* right;
    int q, op, want;
  };
  const Case cases[] = {
      {"abc", "abd", 3, Op::les, 1}, {"abc", "abd", 2, Op::equ, 1},
      {"abc", "abd", 3, Op::grt, 0}, {"ab\xff", "abc", 3, Op::grt, 1},
      {"abc", "xyz", 0, Op::equ, 1},  // q = 0 compares equal
      {"abc", "abc", 3, Op::geq, 1}, {"abc", "abc", 3, Op::neq, 0},
      {"b", "a", 1, Op::leq, 0},
  };
  for (const Case& c : cases) {
    SetUp();
    put(100 * 8 + 3, c.left);  // odd offsets are used as they are
    put(200 * 8, c.right);
    push_addr(100, 3);
    // Cell 199 with offset 8 is byte 199 * 8 + 8 = 1600, where the right string starts; an offset
    // may reach into the next cell.
    push_addr(199, 8);
    exec({{c.op, 0, c.q}});
    EXPECT_EQ(top_byte(), c.want) << c.left << " vs " << c.right << " q " << c.q;
  }
}

TEST_F(Arith, RangeChecks) {
  set_W(m, 1521, 0, -5);
  set_W(m, 1522, 0, 10);
  set_B0(m, 1523, 'a');
  set_B0(m, 1524, 'z');
  struct Case {
    int op, q;
    uint32_t value;  // word 0 and word 1 of the checked cell
    const char* error;
  };
  // For chk and chkc, q names the cell of the upper bound and the cell before it holds the lower
  // one, both inclusive: -5 and 10 pass, -6 and 11 do not. chka tests the address itself: cell
  // 32767 passes with offset 0, but offset 8 carries it to cell 32768 and it fails.
  const Case cases[] = {
      {Op::chk, 1522, static_cast<uint16_t>(-5), nullptr},
      {Op::chk, 1522, 10, nullptr},
      {Op::chk, 1522, 11, "Integer value out of range."},
      {Op::chk, 1522, static_cast<uint16_t>(-6), "Integer value out of range."},
      {Op::chkc, 1524, 'a', nullptr},
      {Op::chkc, 1524, 0x17a, nullptr},  // byte 0 only
      {Op::chkc, 1524, '{', "Boolean or char value out of range."},
      {Op::chkc, 1524, 0xe1, "Boolean or char value out of range."},
      {Op::chka, 0, 0, "Pointer out of range."},
      {Op::chka, 0, 5, nullptr},
      {Op::chka, 0, 8u << 16, nullptr},  // (0, 8)
      {Op::chka, 0, 32767, nullptr},
      {Op::chka, 0, 32767 | 8u << 16, "Pointer out of range."},
      {Op::chka, 0, 0xffff, "Pointer out of range."},  // cell -1
  };
  for (const Case& c : cases) {
    SetUp();
    set_W(m, 1521, 0, -5);
    set_W(m, 1522, 0, 10);
    set_B0(m, 1523, 'a');
    set_B0(m, 1524, 'z');
    // The low half of value is the cell and the high half the offset, so 8 << 16 is pushed as (0,
    // 8).
    push_addr(static_cast<int16_t>(c.value & 0xffff), static_cast<int16_t>(c.value >> 16));
    std::string out = exec({{c.op, 0, c.q}});
    EXPECT_EQ(m.sp, 0);
    EXPECT_EQ(static_cast<uint32_t>(load64(m, 0)), c.value);  // the value stays
    if (c.error) {
      // The search starts at 1 to step over the leading newline, so the comparison ends with the
      // message line and ignores what follows.
      EXPECT_EQ(out.substr(0, out.find('\n', 1) + 1), std::string("\n") + c.error + "\n");
    } else {
      EXPECT_EQ(out, "") << "op " << c.op << " value " << c.value;
    }
  }
}

// -0.0 equals 0.0 and is reported like it. The divisor stays on the stack, where a division that
// follows can still pop it.
TEST_F(Arith, ZeroDivisorCheckReportsAndLeavesTheDivisor) {
  struct Case {
    int p;
    double real;
    int integer;
    const char* line;
  };
  const Case cases[] = {{6, 0, 0, "\nAttempted integer division by zero.\n"},
                        {2, -0.0, 0, "\nAttempted real division by zero.\n"},
                        {6, 0, 3, nullptr},
                        {2, 0.5, 0, nullptr}};
  for (const Case& c : cases) {
    SetUp();
    if (c.p == 6) {
      push_int(c.integer);
    } else {
      push_real(c.real);
    }
    std::string out = exec({{Op::zdv, c.p}});
    EXPECT_EQ(m.sp, 0);
    if (c.line) {
      EXPECT_EQ(out, std::string(c.line) + "\nFatal error.\n" +
                         "pc = 0      sp = 0     mp = 0      np = 1281   ep = 5      p = " +
                         std::to_string(c.p) + "     q = 0    \n");
    } else {
      EXPECT_EQ(out, "");
    }
  }
}

// -32768 / -1 is 32768, which has no 16-bit form. Multiplication wraps in that case, but div stops
// the run, and mod does so for the same operands.
TEST_F(Arith, DivideErrorFlushesAndStopsWithStatusThree) {
  const int cases[][3] = {
      {Op::div, 5, 0}, {Op::mod, 5, 0}, {Op::div, -32768, -1}, {Op::mod, -32768, -1}};
  for (const auto& c : cases) {
    SetUp();
    push_int(c[1]);
    push_int(c[2]);
    code({{c[0], 6}});
    // The run happens in the child process of EXPECT_EXIT, so exit status 3 ends that process and
    // not the test program.
    EXPECT_EXIT(as_process(st, [&] { run(st); }), ::testing::ExitedWithCode(3),
                "^Divide error\r\n$");
  }
}

}  // namespace
}  // namespace zuvu::testing_vm
