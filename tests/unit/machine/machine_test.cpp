/*
 * Checks the primitives that the loader and interpreter build on: byte and cell access, frame
 * links, address splitting, text matching, and the lookups of opcodes, standard procedures and
 * command-line options. Each memory test resets a machine of its own, and the others call lookups
 * with fixed inputs, so no test depends on another.
 */
#include "machine/machine.h"

#include <gtest/gtest.h>

#include "machine/opcodes.h"
#include "machine/stdprocs.h"
#include "machine/text.h"

namespace zuvu {
namespace {

// The real stored at 0xfffc runs over the end into bytes 0 to 3 and overwrites the 16-bit value
// stored first, so that value has to be checked before it.
TEST(Memory, AddressesWrapAroundTheSixtyFourKilobytes) {
  Machine m;
  m.reset();
  store16(m, 0xffff, 0x1234);  // low byte at 65535, high byte at 0
  EXPECT_EQ(m.mem[0xffff], 0x34);
  EXPECT_EQ(m.mem[0], 0x12);
  EXPECT_EQ(load16(m, 0xffff), 0x1234);
  store_real(m, 0xfffc, 2.5);
  EXPECT_EQ(load_real(m, 0xfffc), 2.5);
  // Negative cells land in the reserved area at the top.
  set_W(m, -1, 0, 77);
  // Cell -1 starts at byte -8, which is 0xfff8 in 16 bits.
  EXPECT_EQ(load16(m, 0xfff8), 77);
}

// An sp of -1 means an empty stack: a push raises sp first and so fills cell 0.
TEST(Memory, StartRegisters) {
  Machine m;
  m.reset();
  m.start_registers();
  EXPECT_EQ(m.pc, 0);
  EXPECT_EQ(m.sp, -1);
  EXPECT_EQ(m.mp, 0);
  EXPECT_EQ(m.np, 1281);
  EXPECT_EQ(m.ep, 5);
  EXPECT_EQ(m.kinds_top, -1);
}

// The static link is word 0 of the cell after the frame base. From 20, cell 21 leads to 10, and
// cell 11 leads to 0; zero levels gives mp itself.
TEST(Memory, OuterFrameFollowsStaticLinks) {
  Machine m;
  m.reset();
  m.mp = 20;
  set_W(m, 21, 0, 10);
  set_W(m, 11, 0, 0);
  EXPECT_EQ(outer_frame(m, 0), 20);
  EXPECT_EQ(outer_frame(m, 1), 10);
  EXPECT_EQ(outer_frame(m, 2), 0);
}

// The split into cell and byte truncates toward zero: -13 is -1 * 8 - 5, not cell -2 with byte 3.
// For 16050 it is 2006 * 8 + 2.
TEST(Memory, StoreAddressConversion) {
  Machine m;
  m.reset();
  set_store_address(m, 3, -13);
  EXPECT_EQ(W(m, 3, 0), -1);
  EXPECT_EQ(W(m, 3, 1), -5);
  set_store_address(m, 3, 16050);
  EXPECT_EQ(W(m, 3, 0), 2006);
  EXPECT_EQ(W(m, 3, 1), 2);
}

// Only the text is lowered, so a pattern with capitals fails even where the letters agree. An
// empty pattern matches nothing, unlike in an ordinary substring search.
TEST(Text, ContainsIgnoringTheCaseOfTheText) {
  struct Case {
    const char* pattern;
    const char* text;
    bool expected;
  } cases[] = {
      {".pcd", "PROG.PCD", true}, {".pcd", "prog.Pcd", true},
      {".pcd", "prog.pc", false}, {"data", "C:\\WORK\\DATA.TXT", true},
      {"DATA", "data", false},    {"", "x", false},
      {"x", "", false},           {"exit", "exit", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(contains_ci(c.pattern, c.text), c.expected) << c.pattern << " in " << c.text;
  EXPECT_TRUE(contains_ci("ex", "exit"));
}

// A row without a name must not be marked as runnable, but a named row may also be marked as not
// running.
TEST(OpcodeTable, EveryNumberHasOneEntry) {
  for (int op = 0; op < 256; ++op) {
    const OpcodeInfo& info = opcode_info(op);
    if (op > 170) {
      EXPECT_EQ(info.name, nullptr);
    }
    if (info.name == nullptr) {
      EXPECT_FALSE(info.runs) << op;
    }
  }
  EXPECT_STREQ(opcode_info(106).name, "lodr");
  EXPECT_STREQ(opcode_info(99).name, "chkc");
  EXPECT_FALSE(opcode_info(92).runs);
  EXPECT_TRUE(opcode_info(0).runs);
  EXPECT_FALSE(opcode_info(51).runs);
  EXPECT_STREQ(opcode_info(Op::not_).name, "not");  // the C++ spelling's _ is not the name's
  EXPECT_EQ(Op::opnf, 64);
  EXPECT_EQ(opcode_by_letters('s', 't', 'x'), Op::sub);  // the most specific pattern decides
  EXPECT_EQ(opcode_by_letters('s', 't', 'o'), Op::sto);
  // The letters n, o, p resolve to not_, so no source line can reach the nop row by its name.
  EXPECT_EQ(opcode_by_letters('n', 'o', 'p'), Op::not_);
  EXPECT_EQ(opcode_by_letters('c', 'x', 'p'), -1);
}

// Some first letters have a fallback: p gives 29 for e, 35 for p and otherwise 1, and n gives 4
// for w and otherwise 38. Others, such as r with x, give -1. A number without a procedure has a
// null name.
TEST(StandardProcedures, FirstAndThirdLetterDecide) {
  EXPECT_EQ(standard_procedure_number('w', 'i'), 8);
  EXPECT_EQ(standard_procedure_number('p', 'e'), 29);
  EXPECT_EQ(standard_procedure_number('p', 'p'), 35);
  EXPECT_EQ(standard_procedure_number('p', 'x'), 1);
  EXPECT_EQ(standard_procedure_number('n', 'w'), 4);
  EXPECT_EQ(standard_procedure_number('n', 'z'), 38);
  EXPECT_EQ(standard_procedure_number('b', 'a'), -1);
  EXPECT_EQ(standard_procedure_number('r', 'x'), -1);
  EXPECT_STREQ(standard_procedure_name(33), "agv");
  EXPECT_STREQ(standard_procedure_name(Std::new_), "new");
  EXPECT_EQ(standard_procedure_name(23), nullptr);
}

}  // namespace
}  // namespace zuvu

#include "process/options.h"

namespace zuvu {
namespace {

// A slash argument counts as an option up to three characters, enough for "/d-", so "/abc" is
// already a path. A dash makes an option at any length, as "-dxyz" shows.
TEST(Options, SlashArgumentsLongerThanThreeCharactersArePaths) {
  struct Case {
    const char* arg;
    bool option;
  } cases[] = {
      {"/d", true},       {"/d-", true},       {"/f", true},    {"/t-", true},
      {"/T", true},       {"-d", true},        {"-dxyz", true}, {"/tmp/a.pcd", false},
      {"/home/x", false}, {"data.txt", false}, {"/abc", false},
  };
  for (const Case& c : cases) EXPECT_EQ(is_option(c.arg), c.option) << c.arg;
}

}  // namespace
}  // namespace zuvu
