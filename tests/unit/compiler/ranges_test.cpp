// The value-range analysis, driven through whole small programs: whether an index check is
// left in the code says what the analysis proved about the index.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compiler/compile.h"

namespace {

// The program's code has `a: array [0..10] of integer` and prints a[<index>] at its end,
// after `body`; the index checks in it are counted.
int index_checks(const std::string& decls, const std::string& body, const std::string& index) {
  // The cases' own variables join the one var part a block may have.
  std::string own = decls.rfind("var ", 0) == 0 ? "  " + decls.substr(4) : decls;
  std::string text = "program t(output);\nvar a: array [0..10] of integer;\n" + own + "\nbegin\n" +
                     body + ";\nwriteln(a[" + index + "])\nend.\n";
  zuvu::pc::CompileResult r = zuvu::pc::compile_text("t.pas", "", text);
  EXPECT_TRUE(r.ok) << r.messages << text;
  int n = 0;
  for (size_t at = r.pcode.find("\n chki 0 10"); at != std::string::npos;
       at = r.pcode.find("\n chki 0 10", at + 1)) {
    ++n;
  }
  return n;
}

std::string copies(int n) {
  std::string s = "y1 := x";
  for (int i = 2; i <= n; ++i) s += "; y" + std::to_string(i) + " := y" + std::to_string(i - 1);
  return s;
}

std::string copy_vars(int n) {
  std::string s = "var x";
  for (int i = 1; i <= n; ++i) s += ", y" + std::to_string(i);
  return s + ": integer;";
}

TEST(Ranges, ChecksDroppedOnlyWhereProved) {
  struct Case {
    const char* what;
    std::string decls, body, index;
    int checks;
  };
  const Case cases[] = {
      {"constant store", "var x, y: integer;", "x := 3; y := x + 2", "y", 0},
      {"store out of bounds", "var x: integer;", "x := 3; x := 11", "x", 1},
      {"counting loop widened", "var x: integer;", "x := 0; while x < 1000 do x := x + 1", "x", 1},
      {"counting loop bounded by mod", "var x: integer;",
       "x := 0; while x < 1000 do x := (x + 1) mod 11", "x", 0},
      {"22 copies of a widened value", copy_vars(22),
       "x := 0; while x < 1000 do x := x + 1; " + copies(22), "y22", 1},
      {"22 copies of a bounded value", copy_vars(22), "x := 4; " + copies(22), "y22", 0},
      {"copies in reverse order", "var x, y, z: integer;", "z := y; y := x; x := 40", "z", 1},
      {"never stored", "var j: integer;", "a[0] := 1", "j", 1},
      {"only copied from itself", "var j: integer;", "j := j", "j", 1},
      {"passed as a var parameter",
       "var x: integer;\nprocedure q(var v: integer); begin v := 99 end;", "x := 1; q(x)", "x", 1},
      {"read from input", "var x: integer;", "x := 1; read(x)", "x", 1},
      {"for loop's control variable after it", "var i: integer;", "for i := 0 to 9 do a[i] := i",
       "i", 0},
      {"sqr of a bounded value", "var x, y: integer;", "x := -3; x := 2; y := sqr(x)", "y", 0},
      {"abs of a bounded value", "var x, y: integer;", "x := -7; x := 3; y := abs(x)", "y", 0},
      {"abs beyond the bounds", "var x, y: integer;", "x := -12; y := abs(x)", "y", 1},
      {"sqr of any value", "var x, y: integer;", "read(x); y := sqr(x)", "y", 1},
      {"div of a signed value", "var x: integer;", "x := -1; x := 21", "x div 2", 0},
      {"div of a wider signed value", "var x: integer;", "x := -2; x := 21", "x div 2", 1},
      {"array elements", "var b: array [1..3] of integer;", "b[1] := 5; b[2] := 7; b[3] := 70",
       "b[2]", 1},
      // A for loop's control variable keeps the loop's values in the body only where no other
      // routine can store to it while the body runs.
      {"a local control variable",
       "procedure p(n: integer); var j: integer;\n"
       "begin for j := 0 to 10 do begin if n > 0 then p(n - 1); a[j] := 0 end end;",
       "p(2)", "0", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(index_checks(c.decls, c.body, c.index), c.checks) << c.what;
  }
}

// The loops whose control variable another routine could change while the body runs are not
// ISO Pascal: each is refused (the ranges above do not rely on it).
TEST(Ranges, LoopsAnotherRoutineCouldChangeAreRefused) {
  struct Case {
    const char* what;
    std::string decls, body, message;
  };
  const Case cases[] = {
      {"a control variable a called procedure stores to",
       "var x: integer;\nprocedure w; begin x := 99 end;",
       "for x := 0 to 10 do begin w; a[x] := 0 end",
       "t.pas:6:5: error: the control variable 'x' may be changed by 'w' (line 4), a routine "
       "declared in this block"},
      {"a control variable a later body stores to",
       "var x: integer;\nprocedure w; forward;\nprocedure w; begin x := 99 end;",
       "for x := 0 to 10 do begin w; a[x] := 0 end",
       "t.pas:7:5: error: the control variable 'x' may be changed by 'w' (line 5), a routine "
       "declared in this block"},
      {"a control variable a nested procedure stores to",
       "procedure p; var j: integer;\n  procedure w; begin j := 99 end;\n"
       "begin for j := 0 to 10 do begin w; a[j] := 0 end end;",
       "p",
       "t.pas:5:11: error: the control variable 'j' may be changed by 'w' (line 4), a routine "
       "declared in this block"},
      {"a control variable of a routine that does not own it",
       "var x: integer;\nprocedure p; begin for x := 0 to 10 do a[x] := 0 end;", "p",
       "t.pas:4:24: error: the control variable 'x' must be declared in this block's var part"},
  };
  for (const Case& c : cases) {
    std::string own = c.decls.rfind("var ", 0) == 0 ? "  " + c.decls.substr(4) : c.decls;
    std::string text = "program t(output);\nvar a: array [0..10] of integer;\n" + own +
                       "\nbegin\n" + c.body + "\nend.\n";
    zuvu::pc::CompileResult r = zuvu::pc::compile_text("t.pas", "", text);
    EXPECT_FALSE(r.ok) << c.what;
    EXPECT_EQ(r.messages.substr(0, r.messages.find('\n')), c.message) << c.what;
  }
}

TEST(Ranges, NeverStoredLocalKeepsItsCheck) {
  std::string text =
      "program t(output);\nvar a: array [0..10] of integer;\n"
      "procedure p; var j: integer; begin writeln(a[j]) end;\nbegin p end.\n";
  zuvu::pc::CompileResult r = zuvu::pc::compile_text("t.pas", "", text);
  ASSERT_TRUE(r.ok) << r.messages;
  EXPECT_NE(r.pcode.find("chki 0 10"), std::string::npos);
}

}  // namespace

// The ranges a left-out check relies on go into the debug symbols (`i range` records), so that a
// debugger refuses to set a value outside them; where every check stays, there are none.
TEST(Ranges, RecordsOfTheRangesLeftOutChecksRelyOn) {
  struct Case {
    const char* what;
    std::string decls, body;
    std::vector<std::string> records;  // in the order written
  };
  // Globals: a at byte 48, x at 72, y or b at 80; a loop's body starts after its first store.
  const Case cases[] = {
      {"an index proved", "var x: integer;", "x := 3; writeln(a[x])", {"0 72 whole 3 3"}},
      {"an index checked", "var x: integer;", "x := 3; x := 11; writeln(a[x])", {}},
      {"a range nothing relies on", "var x: integer;", "x := 3; writeln(x)", {}},
      {"through a copy",
       "var x, y: integer;",
       "x := 2; y := x + 1; writeln(a[y])",
       {"0 72 whole 2 2", "0 80 whole 3 3"}},
      {"a mod left uncorrected",
       "var x, y: integer;",
       "x := 5; y := 7; writeln(x mod y)",
       {"0 72 whole 5 5"}},
      {"array elements",
       "var x: integer; b: array [1..3] of integer;",
       "b[1] := 2; b[2] := 4; x := 1; writeln(a[b[x]])",
       {"0 72 whole 1 1", "0 80 elements 2 4"}},
      {"a for loop's body",
       "var x: integer;",
       "for x := 1 to 10 do writeln(a[x])",
       {"0 72 whole 1 10 8 18"}},
      {"a for loop's body checked", "var x: integer;", "for x := 1 to 12 do writeln(a[x])", {}},
      {"after a for loop",
       "var x: integer;",
       "for x := 0 to 9 do a[x] := 1; writeln(a[x])",
       {"0 72 whole 0 10", "0 72 whole 0 9 8 14"}},
      {"a function's result",
       "function f: integer; begin f := 4 end;",
       "writeln(a[f])",
       {"1 0 whole 4 4"}},
      {"a subrange assigned",
       "var x: integer; s: 0..10;",
       "x := 6; s := x; writeln(a[s])",
       {"0 72 whole 6 6"}},
      {"a subrange's own range", "var s: 0..10;", "s := 6; writeln(a[s])", {}},
      {"a field width", "var x: integer;", "x := 6; writeln(1:x)", {"0 72 whole 6 6"}},
      {"succ's argument", "var x: integer;", "x := 6; writeln(a[succ(x)])", {"0 72 whole 6 6"}},
      {"sqrt's argument", "var x: integer;", "x := 6; writeln(sqrt(x))", {"0 72 whole 6 6"}},
      {"a set's member",
       "var x: integer; s: set of 0..10;",
       "x := 6; s := [x]; writeln(7 in s)",
       {"0 72 whole 6 6"}},
      {"a set's members out of range",
       "var x: integer; s: set of 0..10;",
       "x := 60; s := [x]; writeln(7 in s)",
       {"0 72 whole 60 60"}},
  };
  for (const Case& c : cases) {
    std::string own = c.decls.rfind("var ", 0) == 0 ? "  " + c.decls.substr(4) : c.decls;
    std::string text = "program t(output);\nvar a: array [0..10] of integer;\n" + own +
                       "\nbegin\n" + c.body + "\nend.\n";
    zuvu::pc::CompileResult r = zuvu::pc::compile_text("t.pas", "", text);
    ASSERT_TRUE(r.ok) << r.messages << text;
    std::vector<std::string> records;
    for (size_t at = r.pcode.find("\ni range "); at != std::string::npos;
         at = r.pcode.find("\ni range ", at + 1)) {
      size_t from = at + 9;
      records.push_back(r.pcode.substr(from, r.pcode.find('\n', from) - from));
    }
    EXPECT_EQ(records, c.records) << c.what << "\n" << r.pcode;
  }
}
