// A function whose body does not assign its result on every way through it carries a flag that
// its end tests (csp ufr); one that provably does carries none.
#include <gtest/gtest.h>

#include <string>

#include "compiler/compile.h"

namespace {

// Searches the whole p-code for ufr: f is the program's one function, so a match means that f
// carries the flag. The rem records repeat source lines, so a body must not contain those letters
// itself.
bool flagged(const std::string& body, const std::string& labels = "", bool undefined = false) {
  const std::string text =
      "program t(output);\nvar k: integer;\nfunction f(x: integer): integer;\n" + labels +
      "var j: integer;\nbegin\n" + body + "\nend;\nbegin\n  k := f(1)\nend.\n";
  zuvu::pc::CompileOptions options;
  options.undefined_marks = undefined;
  zuvu::pc::CompileResult r = zuvu::pc::compile_text("t.pas", "", text, options);
  EXPECT_TRUE(r.ok) << r.messages << text;
  return r.pcode.find("ufr") != std::string::npos;
}

// A repeat body runs at least once, so its assignment counts; a while or for body may run zero
// times, so its assignment does not. halt never reaches the end of f, and an x of 4 beside arms 1,
// 2 and 3 is not taken as a way through.
TEST(ResultPaths, FlagOnlyWhereSomeWayMissesTheAssignment) {
  struct Case {
    const char* body;
    bool flag;
  } cases[] = {
      {"k := 1; f := x", false},
      {"if x > 0 then f := 1 else f := 2", false},
      {"if x > 0 then f := 1", true},
      {"if x > 0 then f := 1 else k := 2", true},
      {"case x of 1: f := 1; 2, 3: begin k := 0; f := 2 end end", false},
      {"case x of 1: f := 1; 2: k := 0 end", true},
      {"repeat f := x; x := x - 1 until x < 0", false},
      {"while x > 0 do begin f := x; x := 0 end", true},
      {"for j := 1 to x do f := j", true},
      {"if x > 0 then f := 1 else halt", false},
      {"begin begin f := 1 end end", false},
  };
  for (const Case& c : cases) EXPECT_EQ(flagged(c.body), c.flag) << c.body;
}

TEST(ResultPaths, AGotoOrALabelIsNotFollowed) {
  // The goto skips f := 1, although that assignment stands unconditionally in the statement list.
  EXPECT_TRUE(flagged("goto 1; f := 1; 1: k := 2", "label 1;\n"));
}

TEST(ResultPaths, NoFlagWhenTheRunChecksUndefinedValues) {
  // This body is flagged in the table above; undefined_marks alone turns the flag off.
  EXPECT_FALSE(flagged("if x > 0 then f := 1", "", true));
}

}  // namespace
