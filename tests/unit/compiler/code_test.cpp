// The instruction list: code that no path reaches is not written, but its source-line records
// are, and a jump table's entries are reached through the jump that indexes them.
#include "compiler/code.h"

#include <gtest/gtest.h>

#include <string>

#include "compiler/compile.h"

namespace zuvu::pc {
namespace {

std::string names(const Code& c) {
  std::string s;
  for (const Entry& e : c.entries()) {
    if (e.kind == Entry::kOp) s += e.name + " ";
    if (e.kind == Entry::kLabel) s += "l" + std::to_string(e.label) + " ";
  }
  return s;
}

TEST(Code, NothingAfterAJumpOrAnEndUntilALabel) {
  struct Case {
    const char* end;
    const char* written;
  } cases[] = {
      {"ujp", "ldci ujp rem l1 ldci "},           {"retp", "ldci retp rem l1 ldci "},
      {"ujc", "ldci ujc rem l1 ldci "},           {"hlt", "ldci hlt rem l1 ldci "},
      {"fjp", "ldci fjp addi rem stri l1 ldci "},  // a branch falls through
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.end);
    Code c;
    int l = c.new_label();
    c.op("ldci", " 1");
    c.op(k.end, "", std::string(k.end).find("jp") != std::string::npos ? l : -1);
    c.op("addi");
    c.note_check(3, 4, CheckNote{});  // belongs to the addi, written or not
    c.op("rem", " 7 :");
    c.op("stri", " 0 5");
    c.place(l);
    c.op("ldci", " 2");
    EXPECT_EQ(names(c), k.written);
    for (const Entry& e : c.entries()) EXPECT_EQ(e.check != nullptr, e.name == "addi") << e.name;
  }
}

TEST(Code, AJumpTableKeepsEveryEntry) {
  Code c;
  int table = c.new_label(), a = c.new_label(), b = c.new_label();
  c.op("xjp", "", table);
  c.place(table);
  for (int arm : {a, b, a}) {
    c.reached();
    c.op("ujp", "", arm);
  }
  c.op("ldci", " 0");  // after the last entry: unreached
  EXPECT_EQ(names(c), "xjp l1 ujp ujp ujp ");
}

TEST(Code, ACompiledProgramLeavesOutWhatAGotoPasses) {
  CompileResult r = compile_text("p.pas", "",
                                 "program p(output);\nlabel 1;\nbegin\n  goto 1;\n"
                                 "  writeln('never');\n1:\n  writeln('end')\nend.\n");
  ASSERT_TRUE(r.ok) << r.messages;
  EXPECT_EQ(r.pcode.find("lca'never'"), std::string::npos) << r.pcode;
  EXPECT_NE(r.pcode.find(" rem    5 :   writeln('never');\nl2\n"), std::string::npos) << r.pcode;
  EXPECT_NE(r.pcode.find("lca'end'"), std::string::npos) << r.pcode;
}

}  // namespace
}  // namespace zuvu::pc
