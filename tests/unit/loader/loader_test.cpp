/*
 * Checks how assembly text becomes machine code records and pooled constants. A test writes its
 * text to a temporary file, loads it into the one shared machine, then reads back the code array,
 * the constant cells and the returned table tops. A load first resets that machine, so results
 * have to be read before the next load replaces them. Expected addresses follow from the layout:
 * the first section's code begins at 3, the start-up section's at 0, and a constant's q is a cell
 * number, eight bytes to the cell.
 */
#include "loader/loader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "machine/machine.h"
#include "machine/opcodes.h"
#include "process/settings.h"

namespace zuvu {
namespace {

// Loads a first section made of `lines` (each ended by a line feed), then "q", then the
// start-up section `startup`, then "q".
// The machine the loads of these tests fill.
Machine& machine() {
  // Static, so references taken in a test stay valid across loads, and only the reset in load_text
  // separates one load from the next.
  static Machine m;
  return m;
}

// Returns the tops by value, so they outlive the next load, unlike what is read through machine().
TableTops load_text(const std::string& text) {
  Machine& m = machine();
  m.reset();
  std::FILE* f = std::tmpfile();
  std::fputs(text.c_str(), f);
  // The stream is still positioned at the end of the text just written, so these tests rely on
  // load going back to the start itself.
  TableTops tops = load(m, f, Settings{});
  std::fclose(f);
  return tops;
}

// The q is appended directly, so both arguments must end in a line feed or be empty; otherwise the
// q would join the last instruction's line.
TableTops load_program(const std::string& lines, const std::string& startup = "") {
  return load_text(lines + "q\n" + startup + "q\n");
}

// Holds the values as stored, after narrowing to the record's fields: p keeps 8 bits, so a level
// of 300 is expected as 44, and q keeps 16, so 65541 is expected as 5.
struct Record {
  int op, p, q;
};

// Compares with whatever the latest load left at the address; the source line is only the failure
// message.
void expect_record(int address, Record r, const std::string& line) {
  const Instruction& ins = machine().code[address];
  EXPECT_EQ(ins.op, r.op) << line;
  EXPECT_EQ(ins.p, r.p) << line;
  EXPECT_EQ(ins.q, r.q) << line;
}

// The type letter works in two ways here: it selects another opcode (lodi is 0, lodr 106) or it
// goes into p (addi and addr are both 28, with p 6 and 2). For rem, q is the file offset five
// characters into its line.
TEST(Assemble, InstructionLinesBecomeRecords) {
  struct Case {
    const char* line;
    Record r;
  } cases[] = {
      {" lodi 0 5", {0, 0, 5}},
      {" lodr 1 3", {106, 1, 3}},
      {" lodm 0 2", {105, 0, 2}},
      {" loda 2 7", {105, 2, 7}},
      {" lodc 0 9", {109, 0, 9}},
      {" sto", {82, 0, 0}},
      {" stoi", {6, 0, 0}},
      {" stob", {83, 0, 0}},
      {" addi", {28, 6, 0}},
      {" addr", {28, 2, 0}},
      {" equm 16", {17, 0, 16}},
      {" movm 8", {55, 0, 8}},
      {" mov 8", {55, 12, 8}},
      {" andi", {43, 6, 0}},
      {" opnf", {64, 0, 0}},
      {" opn", {62, 0, 0}},
      {" opnt", {62, 0, 0}},
      {" ldoi 12", {1, 0, 12}},
      {" sroc 40", {79, 0, 40}},
      {" indr 3", {86, 0, 3}},
      {" incr 8", {91, 0, 8}},
      {" decs 1", {102, 0, 1}},
      {" lda 1 6", {4, 1, 6}},
      {" ixb 2 16", {41, 2, 16}},
      {" lao 42", {5, 0, 42}},
      {" ixa 8", {16, 0, 8}},
      {" pmv 4", {124, 0, 4}},
      {" mst 2", {11, 2, 0}},
      {" retp 0", {14, 8, 0}},
      {" reti 59", {14, 6, 59}},
      {" noti", {42, 6, 0}},
      {" hlti", {58, 6, 0}},
      {" ordc", {59, 5, 0}},
      {" args", {133, 3, 0}},
      {" chka 3 4", {95, 0, 3}},
      {" .", {8, 0, 0}},
      {" ldci 32767", {7, 6, 32767}},
      {" ldci -32767", {7, 6, -32767}},
      {" ldcb 2", {7, 4, 2}},
      {" ldcc $41", {7, 5, 65}},
      {" ldcc 'A' $41", {7, 5, 65}},
      {" ldcn", {7, 12, 0}},
      {" ldcx 5", {7, 0, 0}},
      {" flt", {33, 0, 0}},
      {" shl", {122, 0, 0}},
      {" shx", {121, 0, 0}},
      {" stx", {29, 3, 0}},
      {" sub", {29, 3, 0}},
      {" rem 12 : x", {170, ' ', 5}},
      {" ldci 4294967297", {7, 6, 1}},  // numbers keep their low bits however long
      {" lodi 0 65541", {0, 0, 5}},
      {" lodi 300 0", {0, 44, 0}},
      {" lodp 0 1", {112, 0, 1}},  // outside the family: stored all the same
      {" h", {58, 12, 0}},         // the line ends: letters stop there
  };
  for (const Case& c : cases) {
    // Loading each line alone puts its record at 3, the first section's first address.
    load_program(std::string(c.line) + "\n");
    expect_record(3, c.r, c.line);
  }
}

TEST(Assemble, EveryRowsNameAssemblesToItsOwnNumber) {
  // The operands each form reads; plain rows of typed families take their integer letter i.
  auto operands = [](Operands form) -> std::string {
    // Only the opcode is compared afterwards, so these operands just have to suit the form, and
    // label l1 can stay undefined.
    switch (form) {
      case Operands::kLevelOffset:
      case Operands::kPair:
      case Operands::kCheck:
      case Operands::kEnter: return form == Operands::kEnter ? " 0 l1" : " 0 5";
      case Operands::kOffset:
      case Operands::kLevel:
      case Operands::kReturn:
      case Operands::kTypedCompare:
      case Operands::kMove: return " 5";
      case Operands::kConstant: return " 5";
      case Operands::kCall: return " 0 l1";
      // The nine spaces put the name at offset 13 of a three-letter mnemonic's line, the same
      // column as in the csp and ctp cases below.
      case Operands::kStandard: return "         wln";
      case Operands::kJump: return " l1";
      case Operands::kString: return "'text'";
      case Operands::kRem: return "   1 : x";
      default: return "";
    }
  };
  int rows = 0;
  for (int op = 0; op < 256; ++op) {
    const OpcodeInfo& info = opcode_info(op);
    if (info.name == nullptr) continue;
    // Counted before the skip below, so the rows without a spelling of their own are included.
    ++rows;
    // Rows that no name reaches: lct (a '.' line, or a pooled constant of ldc), cxp (cup with a
    // program's name), nop.
    if (op == Op::lct || op == Op::cxp || op == Op::nop) continue;
    std::string line = std::string(" ") + info.name + (info.family != 0 ? "i" : "");
    line += operands(info.operands);
    load_program(line + "\n");
    EXPECT_EQ(machine().code[3].op, op) << line;
  }
  // Guards against a table that is empty or mostly nameless, with which the loop would pass having
  // checked next to nothing.
  EXPECT_GT(rows, 100);
  // Reaches two of the skipped rows by their other spellings: a line beginning with a dot, and a
  // cup whose operand is a quoted name.
  load_program(" ...\n cup 2 'child'\n");
  EXPECT_EQ(machine().code[3].op, Op::lct);
  EXPECT_EQ(machine().code[4].op, Op::cxp);
}

TEST(Assemble, SectionsStartAtThreeAndZero) {
  load_program(" lodi 0 1\n lodi 0 2\n", " mst 0\n hlt\n");
  const Machine& m = machine();
  EXPECT_EQ(m.code[3].q, 1);
  EXPECT_EQ(m.code[4].q, 2);
  EXPECT_EQ(m.code[0].op, 11);
  EXPECT_EQ(m.code[1].op, 58);
  // Two records from address 3 end at 5; the start-up records at 0 and 1 do not lower the size.
  EXPECT_EQ(m.code_size, 5);
}

TEST(Assemble, CarriageReturnsBeforeLineFeedsAreNotSeen) {
  load_text(" lca'ab'\r\n rem  7 : x\r\nl4\r\n ujp l4\r\nq\r\n hlt\r\nq\r\n");
  const Machine& m = machine();
  EXPECT_STREQ(reinterpret_cast<const char*>(m.mem + 8 * m.code[3].q), "ab");
  // The first line is 8 characters plus carriage return and line feed, so rem's line starts at 10
  // and its text at 15; without the carriage return it would be 14.
  EXPECT_EQ(m.code[4].q, 15);  // byte offset in the file, carriage return counted
  // The jump itself is at 5, right where l4 is defined, so the label was recognised despite the
  // carriage return after it.
  EXPECT_EQ(m.code[5].q, 5);
}

TEST(Labels, ForwardChainsAndDefinitions) {
  load_program(" ujp l9\n ujp l9\n fjp l9\nl9\n ujp l9\nl5=12\n ujp l5\nl6 =12\n ujp l6\n");
  const Machine& m = machine();
  // Addresses 3 to 5 use l9 before it is defined and must be patched once it is; address 6 uses it
  // afterwards. The definition takes no code address, so l9 is 6.
  for (int a = 3; a <= 6; ++a) EXPECT_EQ(m.code[a].q, 6) << a;
  EXPECT_EQ(m.code[7].q, 12);
  EXPECT_EQ(m.code[8].q, 8);  // "l6 =12": the space makes it the assembly address
}

// Both ways to define a label are covered: l3=7 gives an explicit value, while l20 takes the
// current address, 6, after the three records at 3 to 5.
TEST(Labels, EntAndCupReadTheirLabels) {
  load_program(" ent 1 l3\n cup 3 l20\n cupt 3 l20\nl3=7\nl20\n cupi 2 'child'\n");
  const Machine& m = machine();
  expect_record(3, {13, 1, 7}, "ent");
  expect_record(4, {12, 3, 6}, "cup");
  expect_record(5, {134, 3, 6}, "cupt");
  EXPECT_EQ(m.code[6].op, 131);
  // The type code 6 fills the low four bits and the level 2 sits above them, giving 38.
  EXPECT_EQ(m.code[6].p, 6 + 16 * 2);
  EXPECT_STREQ(reinterpret_cast<const char*>(m.mem + 8 * m.code[6].q), "child");
}

TEST(Labels, LogicReadsALabelOnlyForBooleans) {
  load_program("l7=30\n andb l7\n andi l7\n iorb l7\n xorb l7\n");
  expect_record(3, {43, 4, 30}, "andb");
  // The line names l7 as well, yet q stays 0, because with the integer letter the label is not
  // read.
  expect_record(4, {43, 6, 0}, "andi");
  expect_record(5, {44, 4, 30}, "iorb");
  expect_record(6, {120, 4, 30}, "xorb");
}

// The second letter may be anything, even a space, and a fourth is ignored. The opcode is 15 for
// both csp and ctp; p tells them apart, 0 or 1.
TEST(StandardNames, FirstAndThirdLettersDecide) {
  struct Case {
    const char* line;
    int p, q;
  } cases[] = {
      {" csp         wri", 0, 8},  {" csp         w i", 0, 8},  {" csp         pxe", 0, 29},
      {" csp         pxp", 0, 35}, {" csp         pxx", 0, 1},  {" csp         nxw", 0, 4},
      {" csp         nam", 0, 38}, {" ctp         sin", 1, 14}, {" csp         eofx", 0, 22},
  };
  for (const Case& c : cases) {
    load_program(std::string(c.line) + "\n");
    expect_record(3, {15, c.p, c.q}, c.line);
  }
}

// A pooled integer becomes an lct record whose q is its cell. -32768 is pooled too, although it
// would fit in 16 bits; -32767 is the lowest value kept in the record.
TEST(Constants, IntegersStayImmediateUpTo32767) {
  TableTops tops = load_program(" ldci 32768\n ldci -32768\n ldci 100000\n ldci 32768\n");
  const Machine& m = machine();
  expect_record(3, {8, 6, 1281}, "32768");
  expect_record(4, {8, 6, 1282}, "-32768");
  expect_record(5, {8, 6, 1283}, "100000");
  expect_record(6, {8, 6, 1281}, "repeat");
  // The top is the next free cell: three distinct values fill 1281 to 1283, and the repeated 32768
  // adds none.
  EXPECT_EQ(tops.integers, 1284);
  // The low word comes first: 100000 is 1 * 65536 + 34464, and 34464 reads as a negative number in
  // a signed word.
  EXPECT_EQ(W(m, 1283, 0), static_cast<int16_t>(100000 & 0xffff));
  EXPECT_EQ(W(m, 1283, 1), 1);
  EXPECT_EQ(W(m, 1282, 1), -1);
}

// Pooled by their bits: equal values share a cell, but -0.0 is not 0.0 (a -0.0 anywhere in a
// program used to make every 0.0 in it negative).
TEST(Constants, RealsPoolByTheirBits) {
  // Different spellings of one value must share a cell: 25e-1 finds 2.5 at 1361, and -0 finds -0.0
  // at 1363 rather than 0.0 at 1362.
  TableTops tops = load_program(
      " ldcr 2.5\n ldcr 2.5\n ldcr 0.0\n ldcr -0.0\n ldcr 1e3\n ldcr -0\n ldcr 0\n ldcr 25e-1\n");
  const Machine& m = machine();
  EXPECT_EQ(m.code[3].q, 1361);
  EXPECT_EQ(m.code[4].q, 1361);
  EXPECT_EQ(m.code[5].q, 1362);
  EXPECT_EQ(m.code[6].q, 1363);
  EXPECT_EQ(m.code[7].q, 1364);
  EXPECT_EQ(m.code[8].q, 1363);
  EXPECT_EQ(m.code[9].q, 1362);
  EXPECT_EQ(m.code[10].q, 1361);
  // The sign bit is tested because 0.0 == -0.0 holds, so comparing values could not tell the two
  // cells apart.
  EXPECT_FALSE(std::signbit(load_real(m, cell_address(1362))));
  EXPECT_TRUE(std::signbit(load_real(m, cell_address(1363))));
  EXPECT_EQ(load_real(m, cell_address(1364)), 1000.0);
  EXPECT_EQ(tops.reals, 1365);
}

TEST(Constants, SetsAreBuiltElementByElement) {
  load_program(" ldc( 1, 5, 9)\n ldc()\n ldc( 0, 63)\n ldc( 9, 1, 5)\n");
  const Machine& m = machine();
  EXPECT_EQ(load64(m, cell_address(m.code[3].q)), (1ull << 1) | (1ull << 5) | (1ull << 9));
  EXPECT_EQ(load64(m, cell_address(m.code[4].q)), 0u);
  EXPECT_EQ(W(m, m.code[5].q, 0), 1);
  // Element 63 is bit 15 of word 3, since 63 = 3 * 16 + 15. The cast is needed because that word
  // is negative when read as signed.
  EXPECT_EQ(static_cast<uint16_t>(W(m, m.code[5].q, 3)), 0x8000);
  // The same elements in another order give the same 64 bits, and so the same cell.
  EXPECT_EQ(m.code[6].q, m.code[3].q);
}

TEST(Constants, BoundsPairsAreOrdered) {
  load_program(" chki 1 10\n chkc 1 10\n chki 10 1\n");
  const Machine& m = machine();
  EXPECT_EQ(m.code[3].q, 1522);
  // The type letter plays no part in pooling: chkc finds the pair that chki stored.
  EXPECT_EQ(m.code[4].q, 1522);
  // Swapped bounds are a different pair and take two new cells.
  EXPECT_EQ(m.code[5].q, 1524);
  EXPECT_EQ(W(m, 1523, 0), 10);
  EXPECT_EQ(W(m, 1524, 0), 1);
}

TEST(Constants, StringsShareCellsAndCellBoundaryTails) {
  // A terminating zero is stored as well, so the ten letters take 11 bytes in cells 1681 and 1682,
  // and ij begins exactly at byte 8.
  TableTops tops = load_program(
      " lca'abcdefghij'\n lca'ij'\n lca'hij'\n lca'abcdefghij'\n lca''\n lca'1234567'\n"
      " lca'" +
      std::string(79, 'x') + "'\n");
  const Machine& m = machine();
  EXPECT_EQ(m.code[3].q, 1681);
  EXPECT_EQ(m.code[4].q, 1682);  // the tail that begins at a cell boundary
  EXPECT_EQ(m.code[5].q, 1683);  // hij begins inside a cell: a new string
  EXPECT_EQ(m.code[6].q, 1681);
  EXPECT_EQ(m.code[7].q, 1684);  // no cell begins with a zero byte: a cell of its own
  EXPECT_EQ(m.code[8].q, 1685);  // 7 characters: one cell
  EXPECT_EQ(m.code[9].q, 1686);
  EXPECT_EQ(tops.strings, 1696);  // 79 characters: ten cells
}

TEST(Constants, StringsKeepAtMostSeventyNineCharacters) {
  // With its terminator, the text cut to 79 characters fills exactly ten cells.
  load_program(" lca'" + std::string(100, 'y') + "'\n");
  const Machine& m = machine();
  std::string s(reinterpret_cast<const char*>(m.mem + 8 * m.code[3].q));
  EXPECT_EQ(s, std::string(79, 'y'));
}

TEST(Constants, TablesHoldSeventyEightEntries) {
  std::string lines;
  for (int i = 0; i < 78; ++i) lines += " ldcr " + std::to_string(i) + ".5\n";
  // 3.5 was already stored by the round with i = 3, so it is found even though the table is full.
  lines += " ldcr 3.5\n";  // a repeat never overflows
  TableTops tops = load_program(lines);
  // 78 entries from cell 1361 end at 1438.
  EXPECT_EQ(tops.reals, 1439);
}

}  // namespace
}  // namespace zuvu
