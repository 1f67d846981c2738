// Frame extents as the compiler declares them (ent 1), computed from the instructions it
// emitted: deep expressions, a call in the middle of one, and the routines it adds itself.
#include "compiler/stack_extent.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "compiler/compile.h"

namespace zuvu::pc {
namespace {

// The extent the main program's frame declares.
int main_extent(const std::string& body) {
  std::string program =
      "program p(output);\nvar a, b, c, d, e, f, g, h, x, y: integer; q: ^integer;\n"
      "function fresh(n: integer): integer;\nbegin new(q); q^ := n; fresh := n end;\n"
      "begin\n" +
      body + "\nend.\n";
  CompileResult r = compile_text("p.pas", "", program);
  EXPECT_TRUE(r.ok) << r.messages;
  // The main program is the last routine: its second ent names the label of its extent.
  std::smatch m;
  std::string::const_iterator from = r.pcode.cbegin();
  std::string label;
  std::regex ent(" ent 1 (l[0-9]+)\n");
  while (std::regex_search(from, r.pcode.cend(), m, ent)) {
    label = m[1];
    from = m.suffix().first;
  }
  std::regex value(label + "=([0-9]+)\n");
  if (!std::regex_search(r.pcode, m, value)) return -1;
  return std::stoi(m[1]);
}

TEST(StackExtent, FromTheEmittedInstructions) {
  struct Case {
    const char* body;
    int cells;  // the most the evaluation stack holds, plus the one the machine keeps spare
  } cases[] = {
      {"x := a - (b - (c - (d - (e - (f - (g - (h - y)))))))", 10},
      {"x := 1 - (2 - (3 - (4 - (5 - (6 - (7 - (8 - y)))))))", 10},
      // the call's mark (5 cells) and parameter above eight operands
      {"x := a - (b - (c - (d - (e - (f - (g - (h - fresh(y))))))))", 15},
      {"case a of 1: x := b + c * d; 2: x := 0 end", 4},
      {"writeln(a < b, c:d)", 4},
  };
  for (const Case& c : cases) EXPECT_EQ(main_extent(c.body), c.cells) << c.body;
}

TEST(StackExtent, JumpsCarryTheirDepth) {
  // andb keeps its operand when it jumps: the code at its label sees one cell more than the
  // fall-through before it.
  std::vector<Entry> code;
  auto op = [&](const char* name, const char* operands = "", int label = -1) {
    Entry e;
    e.name = name;
    e.operands = operands;
    e.label = label;
    code.push_back(e);
  };
  auto place = [&](int label) {
    Entry e;
    e.kind = Entry::kLabel;
    e.label = label;
    code.push_back(e);
  };
  op("lodi", " 0 5");
  op("lodi", " 0 6");
  op("andb", "", 1);   // depth 2 at l1 when it jumps, 1 after
  op("lodi", " 0 7");  // 2
  op("ujp", "", 2);
  place(1);          // 2, from andb
  op("ldci", " 1");  // 3
  op("ldci", " 1");  // 4
  op("ujp", "", 2);
  place(2);
  op("retp", " 0");
  EXPECT_EQ(stack_extent(code, 0), 4);
}

}  // namespace
}  // namespace zuvu::pc
