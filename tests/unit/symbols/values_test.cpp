/*
 * Checks that symbol records in a program text are read into tables, and that these tables turn
 * raw bytes of the machine's store into named, typed values. The fixture parses one text and lays
 * out by hand a machine stopped in a nested procedure, with links, return addresses and variables
 * for three frames. The value tests resolve a path such as p^.next^.key from a frame to an address
 * and a type, then format what is stored there. The fixture is built anew for each test, so a test
 * may damage the store freely.
 */
#include "symbols/values.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "machine/machine.h"
#include "machine/opcodes.h"
#include "symbols/symbols.h"

namespace zuvu {
namespace {

// A program with one variable of every kind, a function `fact` and a procedure `inner` nested
// in it, as the compiler describes them.
constexpr const char* kProgram =
    "i symbols 1 zuvu-pc-1.0.0\n"
    "i source fnv1a64:0123456789abcdef my prog.pas\n"
    "i sourcepath /home/ann/my prog.pas\n"
    " ent 0\n"
    "i type 1 integer 2\n"
    "i type 2 real 8\n"
    "i type 3 boolean 1\n"
    "i type 4 char 1\n"
    "i type 5 enum 2 3 red green blue colour\n"
    "i type 6 subrange 2 1 1 9\n"
    "i type 7 subrange 1 4 97 122\n"
    "i type 8 set 8 5\n"
    "i type 9 set 8 10\n"
    "i type 10 subrange 2 1 0 63\n"
    "i type 11 array 6 0 12 1 1 3 2\n"
    "i type 12 subrange 2 1 1 3\n"
    "i type 13 array 5 1 14 4 1 5 1\n"
    "i type 14 subrange 2 1 1 5\n"
    "i field 15 c 0 5 0\n"  // fields may come before their type
    "i field 15 n 2 6 0\n"
    "i type 15 record 4 0 pair\n"
    "i type 16 pointer 4 17\n"
    "i type 17 record 6 0 node\n"
    "i field 17 key 0 1 0\n"
    "i field 17 next 2 16 0\n"
    "i type 18 text 1\n"
    "i type 19 string 3 3\n"
    "i type 21 enum 2 2 circle square\n"
    "i type 22 record 10 0\n"
    "i field 22 kind 0 21 0\n"
    "i field 22 radius 2 2 1\n"
    "i field 22 side 2 1 2\n"
    "i variant 22 1 0 kind 0\n"
    "i variant 22 2 0 kind 1\n"
    "i type 23 array 8 0 24 25 1 2 4\n"
    "i type 24 subrange 2 1 1 2\n"
    "i type 25 array 4 0 26 1 0 1 2\n"
    "i type 26 subrange 2 1 0 1\n"
    "i type 27 array 6 0 28 1 0 2 2\n"
    "i type 28 subrange 5 0 0 2\n"
    "i type 29 future 4 1 2 3\n"  // a kind of a later version: skipped
    "i proc 0 demo program 0 -1 50 52 80 30 0\n"
    "i proc 1 fact function 1 0 10 11 30 8 1\n"
    "i proc 2 inner procedure 2 1 30 31 50 8 0\n"
    "i var 0 local input 40 18\n"
    "i var 0 local output 42 18\n"
    "i var 0 local i 48 1\n"
    "i var 0 local x 56 2\n"
    "i var 0 local b 64 3\n"
    "i var 0 local c 65 4\n"
    "i var 0 local col 66 5\n"
    "i var 0 local sr 68 6\n"
    "i var 0 local lc 70 7\n"
    "i var 0 local cs 72 8\n"
    "i var 0 local ns 80 9\n"
    "i var 0 local arr 88 11\n"
    "i var 0 local str 96 13\n"
    "i var 0 local pr 104 15\n"
    "i var 0 local p 112 16\n"
    "i var 0 local vr 120 22\n"
    "i var 0 local m2 136 23\n"
    "i var 0 local bycol 144 27\n"
    "i var 1 result fact 0 1\n"
    "i var 1 value n 40 1\n"
    "i var 1 local k 48 1\n"
    "i var 2 ref v 40 1\n"
    "i var 2 routine f 48 0\n"
    "i var 2 value s 56 19\n"
    "q\n";

// Cell numbers of the three frames. A variable's byte address is the mark times 8 plus its offset,
// so fact's n at offset 40 is byte 1640.
constexpr int kMainMark = 0, kFactMark = 200, kInnerMark = 220;

class Values : public ::testing::Test {
 protected:
  Machine m;
  Symbols s = parse_symbols(kProgram);

  void SetUp() override {
    m.reset();
    m.code_size = 100;
    // These operations give each frame its mark address: the last one at or before the place where
    // the frame stands. Address 19 in fact goes back to 12, and 59 in the program to 55.
    for (int a : {12, 35, 55}) m.code[a].op = Op::rem;
    // Stopped in inner (just after its mark at 35), called from fact at 19, called from the
    // program at 59.
    m.pc = 36;
    m.mp = kInnerMark;
    // Counted from the frame's mark, cell 1 holds the static link, used to find names; cell 2 the
    // dynamic link, used to find the caller; and cell 4 the return address, here 20, one past the
    // call at 19.
    set_W(m, kInnerMark + 1, 0, kFactMark);
    set_W(m, kInnerMark + 2, 0, kFactMark);
    set_W(m, kInnerMark + 4, 0, 20);
    set_W(m, kFactMark + 1, 0, kMainMark);
    set_W(m, kFactMark + 2, 0, kMainMark);
    set_W(m, kFactMark + 4, 0, 60);

    store16(m, 48, -42);
    store_real(m, 56, 3.14);
    store8(m, 64, 2);  // any non-zero byte is true
    store8(m, 65, '\'');
    store16(m, 66, 2);
    store16(m, 68, 9);
    store8(m, 70, 'q');
    // Bit i stands for the value i: 0b101 is red and blue, and 0b111010 is 1, 3, 4 and 5.
    store64(m, 72, 0b101);
    store64(m, 80, 0b111010);
    store16(m, 88, 7), store16(m, 90, 0), store16(m, 92, -1);
    std::memcpy(m.mem + 96, "ab\ncd", 5);
    store16(m, 104, 1), store16(m, 106, 4);
    // p points to a node at cell 1200 whose next points to one at byte 9608 (cell 1201).
    store16(m, 112, 1200), store16(m, 114, 0);
    // A pointer is two words, a cell and an offset in bytes: 1201 and 0 give byte 9608. Two zero
    // words are nil.
    store16(m, 9600, 10), store16(m, 9602, 1201), store16(m, 9604, 0);
    store16(m, 9608, 20), store16(m, 9610, 0), store16(m, 9612, 0);
    // A kind of 1 selects the variant with side, so the 5 at offset 2, a place radius shares, is
    // read as an integer.
    store16(m, 120, 1), store16(m, 122, 5);
    store16(m, 136, 1), store16(m, 138, 2), store16(m, 140, 3), store16(m, 142, 4);
    store16(m, 144, 11), store16(m, 146, 22), store16(m, 148, 33);
    store16(m, kFactMark * 8 + 40, 5);                                       // fact's n
    store16(m, kFactMark * 8 + 48, 2);                                       // fact's k
    store16(m, kFactMark * 8, 120);                                          // fact's result
    // A var parameter holds an address in place of a value: cell 6 with offset 0 is byte 48, the
    // program's i.
    store16(m, kInnerMark * 8 + 40, 6), store16(m, kInnerMark * 8 + 42, 0);  // v: var i
    std::memcpy(m.mem + kInnerMark * 8 + 56, "x'y", 3);
  }

  Frame inner() { return current_frame(s, m); }
};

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
  // A procedure's code runs up to its end address but does not include it, so 30 is already inner
  // and 29 still fact.
  EXPECT_EQ(proc_at(s, 30)->id, 2);
  EXPECT_EQ(proc_at(s, 29)->id, 1);
  EXPECT_EQ(proc_at(s, 2), nullptr);  // the start-up code
  EXPECT_EQ(find_type(s, 15)->fields.size(), 2u);
  EXPECT_EQ(find_type(s, 15)->name, "pair");
  EXPECT_EQ(find_type(s, 29), nullptr);
  EXPECT_EQ(find_type(s, 20), nullptr);
}

TEST(SymbolReader, FilesWithoutAHeaderOfAKnownFormatHaveNoSymbols) {
  for (const char* text : {"", " ent 0\ni type 1 integer 2\n", "i symbols 2 zuvu-pc-9\n",
                           "i symbols x\n", "i this is a comment\ni symbols 1 x\n"}) {
    // The texts are an empty one, one without a header, an unknown format number, no number at
    // all, and a header that is not the first i record. The tables must stay empty, not half
    // filled.
    Symbols s = parse_symbols(text);
    EXPECT_FALSE(s.present) << text;
    EXPECT_TRUE(s.types.empty()) << text;
  }
  // Malformed records are skipped, the rest is kept.
  Symbols s = parse_symbols(
      "i symbols 1 c\ni type 1 integer\ni type 2 real 8\ni type 3 enum 2 5 a b\n"
      "i proc 0 p program 0 -1 x 2 3 4 0\ni var 7 local q 40 2\ni type 999999999 char 1\n");
  EXPECT_TRUE(s.present);
  // Type 1 has no size, type 3 promises 5 names and gives 2, and procedure 0 has x for a number.
  // The variable is kept although no procedure 7 is described.
  EXPECT_EQ(find_type(s, 1), nullptr);
  EXPECT_NE(find_type(s, 2), nullptr);
  EXPECT_EQ(find_type(s, 3), nullptr);
  EXPECT_EQ(find_proc(s, 0), nullptr);
  EXPECT_EQ(s.variables.size(), 1u);
}

TEST(SymbolReader, ChecksumIsFnv1a64) {
  // The empty text returns the start value untouched; the single character then tests the mixing
  // step.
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
  EXPECT_EQ(frames[1].address, 19);
  EXPECT_EQ(frames[1].mark, 12);
  EXPECT_EQ(frames[2].proc, 0);
  EXPECT_EQ(frames[2].mp, 0);
  EXPECT_EQ(frames[2].mark, 55);
}

TEST_F(Values, CallStackEndsAtACorruptChain) {
  // fact now names inner as its caller. The walk must not follow a link back up the stack, and it
  // keeps the two frames found so far.
  set_W(m, kFactMark + 2, 0, kInnerMark);  // a loop
  EXPECT_EQ(call_stack(s, m).size(), 2u);
  set_W(m, kFactMark + 2, 0, kMainMark);
  set_W(m, kFactMark + 4, 0, -5);  // no code address
  EXPECT_EQ(call_stack(s, m).size(), 2u);
  set_W(m, kInnerMark + 2, 0, 30000);  // outside the store
  EXPECT_EQ(call_stack(s, m).size(), 1u);
}

// Paths are resolved from inner: names are sought in its own frame, then along the static links
// through fact to the program. A null value marks a path that must fail: i + 1 is a sum, which an
// index may not be, and sr holds 9, outside the array.
TEST_F(Values, FormatsEveryKindOfValue) {
  struct Case {
    const char* path;
    const char* value;
    const char* type;
  };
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
  store_real(m, 1000, 2.0);
  store_real(m, 1008, 1e20);
  store_real(m, 1016, -0.1);
  // 7 is past the three names of the enumeration, so the number is shown in brackets; as a char it
  // is a control code and appears as #7.
  store16(m, 1024, 7);
  store8(m, 1026, 7);
  store64(m, 1032, 0);
  store64(m, 1040, ~0ull);
  store8(m, 1048, 0);
  store64(m, 1056, 0b110);
  const Case cases[] = {
      {2, "2.0"}, {2, "1e+20"},   {2, "-0.1"},  {5, "(7)"},           {4, "#7"},
      {8, "[]"},  {9, "[0..63]"}, {3, "false"}, {8, "[green, blue]"},
  };
  // Runs in step with the table above: at[i] is the address for cases[i]. A new case needs an
  // entry in both, or the loop reads past the end.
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
  // Static links lead outward only, so from the program the names of the procedures nested in it
  // are not found.
  EXPECT_EQ(evaluate_path(s, m, main, "n").error, "unknown name n");
}

TEST_F(Values, FrameVariablesAreTheProceduresOwn) {
  std::vector<const SymVariable*> vars = frame_variables(s, inner());
  // The three are v, f and s: the routine parameter counts too, although a path to it is an error,
  // while variables of fact and the program are left out.
  ASSERT_EQ(vars.size(), 3u);
  EXPECT_EQ(vars[0]->name, "v");
  EXPECT_EQ(vars[2]->name, "s");
}

}  // namespace
}  // namespace zuvu
