/*
 * Checks the way from symbol text to displayed values: records are parsed into tables, the tables
 * and a stopped machine's store give the chain of active frames, a path such as p^.next^.key is
 * resolved from one frame to a type and an address, and those two are formatted as text. Tests on
 * the stopped program each get a new machine and symbols, so one may damage the store without
 * affecting the next. Their expected values repeat what the shared fixture sets up, so the two
 * must change together. The reader tests parse short texts of their own.
 */
#include "symbols/values.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "machine/machine.h"
#include "machine/opcodes.h"
#include "symbols/stopped_program.h"
#include "symbols/symbols.h"

namespace zuvu {
namespace {

class Values : public StoppedProgram {};

TEST_F(Values, ReaderTakesTheHeaderProceduresAndVariables) {
  ASSERT_TRUE(s.present);
  EXPECT_EQ(s.format, 1);
  EXPECT_EQ(s.compiler, "zuvu-pc-1.0.0");
  EXPECT_EQ(s.checksum, "fnv1a64:0123456789abcdef");
  EXPECT_EQ(s.path, "my prog.pas");  // names run to the end of the line, blanks and all
  EXPECT_EQ(s.absolute, "/home/ann/my prog.pas");
  const SymProcedure* fact = find_proc(s, 1);
  ASSERT_NE(fact, nullptr);
  EXPECT_EQ(fact->name, "fact");
  EXPECT_EQ(fact->kind, ProcKind::kFunction);
  EXPECT_EQ(fact->level, 1);
  EXPECT_EQ(fact->result, 1);
  ASSERT_EQ(fact->variables.size(), 3u);
  EXPECT_EQ(s.variables[fact->variables[0]].mode, VarMode::kResult);
  // A procedure's code range leaves out its end: fact covers 10 to 29, and 30 already belongs to
  // inner.
  EXPECT_EQ(proc_at(s, 30)->id, 2);
  EXPECT_EQ(proc_at(s, 29)->id, 1);
  EXPECT_EQ(proc_at(s, 2), nullptr);  // the start-up code
  EXPECT_EQ(find_type(s, 15)->fields.size(), 2u);
  EXPECT_EQ(find_type(s, 15)->name, "pair");
  EXPECT_EQ(find_type(s, 29), nullptr);
  EXPECT_EQ(find_type(s, 20), nullptr);
}

TEST(SymbolReader, FilesWithoutAHeaderOfAKnownFormatHaveNoSymbols) {
  // The last text does have a header of format 1, but it comes after another i line, and that is
  // enough to refuse it.
  for (const char* text : {"", " ent 0\ni type 1 integer 2\n", "i symbols 2 zuvu-pc-9\n",
                           "i symbols x\n", "i this is a comment\ni symbols 1 x\n"}) {
    Symbols s = parse_symbols(text);
    EXPECT_FALSE(s.present) << text;
    EXPECT_TRUE(s.types.empty()) << text;
  }
  // Malformed records are skipped, the rest is kept.
  Symbols s = parse_symbols(
      "i symbols 1 c\ni type 1 integer\ni type 2 real 8\ni type 3 enum 2 5 a b\n"
      "i proc 0 p program 0 -1 x 2 3 4 0\ni var 7 local q 40 2\ni type 999999999 char 1\n");
  EXPECT_TRUE(s.present);
  EXPECT_EQ(find_type(s, 1), nullptr);
  EXPECT_NE(find_type(s, 2), nullptr);
  EXPECT_EQ(find_type(s, 3), nullptr);
  EXPECT_EQ(find_proc(s, 0), nullptr);
  // The variable names procedure 7, which no record declares, and is kept in the table all the
  // same.
  EXPECT_EQ(s.variables.size(), 1u);
}

// Statements and checks are found by code address (and a procedure's begin line is read when
// the file gives it); a statement belongs to its procedure only,
// and a check's text comes back with its %XX bytes decoded.
TEST(SymbolReader, StatementsAndChecksByAddress) {
  Symbols s = parse_symbols(
      "i symbols 1 c\ni proc 1 q procedure 1 0 3 5 10 6 0 3\ni proc 0 p program 0 -1 10 12 20 7 0\n"
      "i stmt 12 9 3\ni stmt 5 4 5\ni stmt 15 10 7\n"
      "i check 16 10 12 index 0 1 10 a%5Bi%20%2B%201%5D%25\ni check 17 x 1 value 0 0 9 d\n"
      "i check 18 11 3 value 0 0 9 d later fields\n");
  struct Case {
    int address;
    int line;  // 0: no statement
  } cases[] = {{4, 0}, {5, 4}, {9, 4}, {10, 0}, {12, 9}, {14, 9}, {15, 10}, {19, 10}};
  for (const Case& c : cases) {
    const SymStatement* t = statement_at(s, c.address);
    EXPECT_EQ(t ? t->line : 0, c.line) << c.address;
  }
  const SymCheck* c = check_at(s, 16);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->kind, "index");
  EXPECT_EQ(c->column, 12);
  EXPECT_EQ(c->lo, 1);
  EXPECT_EQ(c->hi, 10);
  EXPECT_EQ(c->text, "a[i + 1]%");
  // Address 17 also shows that a check is found at its exact address only: a lookup in the manner
  // of statements would have fallen back to the record at 16.
  EXPECT_EQ(check_at(s, 17), nullptr);  // malformed
  ASSERT_NE(check_at(s, 18), nullptr);  // fields after the known ones are ignored
  EXPECT_EQ(check_at(s, 18)->text, "d");
  EXPECT_EQ(check_at(s, 15), nullptr);
  // The line of a body's begin, where a file gives it.
  EXPECT_EQ(find_proc(s, 1)->begin_line, 3);
  EXPECT_EQ(find_proc(s, 0)->begin_line, 0);
}

TEST(SymbolReader, ChecksumIsFnv1a64) {
  EXPECT_EQ(checksum_text(fnv1a64("")), "fnv1a64:cbf29ce484222325");
  EXPECT_EQ(checksum_text(fnv1a64("a")), "fnv1a64:af63dc4c8601ec8c");
}

TEST_F(Values, CallStackFollowsTheDynamicLinks) {
  std::vector<Frame> frames = call_stack(s, m);
  ASSERT_EQ(frames.size(), 3u);
  EXPECT_EQ(frames[0].proc, 2);
  EXPECT_EQ(frames[0].mp, kInnerMark);
  EXPECT_EQ(frames[0].mark, 35);
  EXPECT_EQ(frames[1].proc, 1);
  // Inner's mark stores the return address 20, and fact's frame reports 19, just before it.
  EXPECT_EQ(frames[1].address, 19);
  EXPECT_EQ(frames[1].mark, 12);
  EXPECT_EQ(frames[2].proc, 0);
  EXPECT_EQ(frames[2].mp, 0);
  EXPECT_EQ(frames[2].mark, 55);
}

TEST_F(Values, CallStackEndsAtACorruptChain) {
  // Inner links to fact and fact back to inner, so the walk has to stop after those two frames
  // instead of circling.
  set_W(m, kFactMark + 2, 0, kInnerMark);  // a loop
  EXPECT_EQ(call_stack(s, m).size(), 2u);
  // Mends the link first, so that the bad return address alone cuts the chain before the program's
  // frame.
  set_W(m, kFactMark + 2, 0, kMainMark);
  set_W(m, kFactMark + 4, 0, -5);  // no code address
  EXPECT_EQ(call_stack(s, m).size(), 2u);
  set_W(m, kInnerMark + 2, 0, 30000);  // outside the store
  EXPECT_EQ(call_stack(s, m).size(), 1u);
}

TEST_F(Values, FormatsEveryKindOfValue) {
  struct Case {
    const char* path;
    const char* value;
    const char* type;
  };
  // Some rows follow from the fixture's numbers: p holds cell 1200, shown as byte 1200 * 8 = 9600;
  // vr's tag is 1, which selects side and hides radius; m2[2, 0] lies one row of 4 bytes past 136,
  // at 140, where 3 is stored.
  const Case cases[] = {
      {"i", "-42", "integer"},
      {"x", "3.14", "real"},
      {"b", "true", "boolean"},
      {"c", "''''", "char"},
      {"col", "blue", "colour"},
      {"sr", "9", "1..9"},
      {"lc", "'q'", "'a'..'z'"},
      {"cs", "[red, blue]", "set of colour"},
      {"ns", "[1, 3..5]", "set of 0..63"},
      {"arr", "(7, 0, -1)", "array [1..3] of integer"},
      {"arr[3]", "-1", "integer"},
      {"str", "'ab'#10'cd'", "packed array [1..5] of char"},
      {"pr", "(c: green, n: 4)", "pair"},
      {"pr.c", "green", "colour"},
      {"p", "@9600", "^node"},
      {"p^", "(key: 10, next: @9608)", "node"},
      {"p^.next^.key", "20", "integer"},
      {"p^.next^.next", "nil", "^node"},
      {"vr", "(kind: square, side: 5)", "record"},
      {"m2", "((1, 2), (3, 4))", "array [1..2, 0..1] of integer"},
      {"m2[2, 0]", "3", "integer"},
      {"m2[2][1]", "4", "integer"},
      {"m2[i + 1]", nullptr, nullptr},
      {"bycol[blue]", "33", "integer"},
      {"input", "text", "text"},
      {"n", "5", "integer"},  // fact's, through inner's static link
      {"k", "2", "integer"},
      {"fact", "120", "integer"},  // the function's result
      {"v", "-42", "integer"},     // a var parameter, followed to i
      {"s", "'x''y'", "string"},
      {"arr[k]", "0", "integer"},       // an index that is a variable
      {"arr[ sr ]", nullptr, nullptr},  // 9 is outside 1..3
      {"ARR[1]", "7", "integer"},       // names in any case
  };
  for (const Case& c : cases) {
    Location l = evaluate_path(s, m, inner(), c.path);
    if (c.value == nullptr) {
      EXPECT_FALSE(l.ok) << c.path;
      continue;
    }
    ASSERT_TRUE(l.ok) << c.path << ": " << l.error;
    EXPECT_EQ(format_value(s, m, l.type, l.address), c.value) << c.path;
    EXPECT_EQ(type_text(s, l.type), c.type) << c.path;
  }
}

TEST_F(Values, ValueEdgeCases) {
  struct Case {
    int type;
    const char* value;
  };
  // These addresses lie between the program's variables and fact's frame at byte 1600, so the
  // writes disturb neither.
  store_real(m, 1000, 2.0);
  store_real(m, 1008, 1e20);
  store_real(m, 1016, -0.1);
  store16(m, 1024, 7);
  store8(m, 1026, 7);
  store64(m, 1032, 0);
  store64(m, 1040, ~0ull);
  store8(m, 1048, 0);
  store64(m, 1056, 0b110);
  // An enumeration value without a name appears as its number in parentheses, and an unprintable
  // char as # and its code. Two neighbours in a set are listed singly, whereas 3, 4 and 5 in the
  // fixture's ns become a range.
  const Case cases[] = {
      {2, "2.0"}, {2, "1e+20"},   {2, "-0.1"},  {5, "(7)"},           {4, "#7"},
      {8, "[]"},  {9, "[0..63]"}, {3, "false"}, {8, "[green, blue]"},
  };
  // Paired with cases by position, so a row added to one needs its address in the other.
  const int at[] = {1000, 1008, 1016, 1024, 1026, 1032, 1040, 1048, 1056};
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(format_value(s, m, cases[i].type, at[i]), cases[i].value) << at[i];
  }
  double nan = std::numeric_limits<double>::quiet_NaN();
  store_real(m, 1000, nan);
  EXPECT_EQ(format_value(s, m, 2, 1000), "NaN");
  EXPECT_EQ(format_value(s, m, 99, 1000), "?");
  // The text is cut at the limit, with a sign that it was.
  EXPECT_EQ(format_value(s, m, 11, 88, 8), "(7, 0...");
}

TEST_F(Values, PathErrors) {
  struct Case {
    const char* path;
    const char* error;
  };
  // The paths start in inner, where f is a routine parameter and x, a real of the program, is
  // visible but cannot serve as an index.
  const Case cases[] = {
      {"nosuch", "unknown name nosuch"},
      {"i[1]", "not an array"},
      {"i.f", "not a record"},
      {"pr.z", "no field z"},
      {"i^", "not a pointer"},
      {"p^.next^.next^", "nil pointer"},
      {"arr[4]", "index 4 out of 1..3"},
      {"arr[1", "] expected"},
      {"f", "f is a routine parameter"},
      {"", "variable name expected"},
      {"arr[x]", "x is not of an ordinal type"},
      {"i j", "unexpected j"},
  };
  for (const Case& c : cases) {
    Location l = evaluate_path(s, m, inner(), c.path);
    EXPECT_FALSE(l.ok) << c.path;
    EXPECT_EQ(l.error, c.error) << c.path;
  }
  // From the program's frame, fact's variables are not visible.
  Frame main = call_stack(s, m).back();
  EXPECT_EQ(evaluate_path(s, m, main, "n").error, "unknown name n");
}

TEST_F(Values, FrameVariablesAreTheProceduresOwn) {
  std::vector<const SymVariable*> vars = frame_variables(s, inner());
  // The routine parameter f counts as the second variable, between v and s. Fact's n can be named
  // from inner but is not listed here.
  ASSERT_EQ(vars.size(), 3u);
  EXPECT_EQ(vars[0]->name, "v");
  EXPECT_EQ(vars[2]->name, "s");
}

}  // namespace
}  // namespace zuvu
