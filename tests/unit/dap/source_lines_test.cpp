#include "dap/source_lines.h"

#include <gtest/gtest.h>

#include <string>

#include "machine/opcodes.h"

namespace zuvu::dap {
namespace {

// A machine whose code holds source-line marks at the given addresses, each pointing at a
// record in `text`.
struct Marks {
  Machine m;
  std::string text;

  Marks() {
    m.code_size = 0;
    for (auto& r : m.rem_position) r = -1;
  }
  void mark(int address, const std::string& record) {
    text += " rem ";
    m.code[address] = Instruction{Op::rem, ' ', 0};
    m.rem_position[address] = static_cast<long>(text.size());
    text += record + "\n";
    if (address + 1 > m.code_size) m.code_size = address + 1;
  }
};

TEST(SourceLines, RecordsGiveLinesTextAndBreakPointLines) {
  Marks k;
  k.mark(3, "  2 :   x := 1;");
  k.mark(7, "  4 :   y := 2");
  k.mark(9, "  4 :   y := 2");  // a second mark for the same line (a loop)
  k.mark(12, " 10 : end.");
  SourceLines s = read_source_lines(k.m, k.text);
  EXPECT_EQ(s.line_at[3], 2);
  EXPECT_EQ(s.line_at[9], 4);
  EXPECT_EQ(s.line_at[5], -1);
  EXPECT_EQ(s.first_mark.at(4), 7);
  // The blank after every colon is the records' separator, not the source's.
  EXPECT_EQ(s.text.at(2), "  x := 1;");
  EXPECT_EQ(s.text.at(10), "end.");
  const std::pair<int, int> moved[] = {{1, 2}, {2, 2}, {3, 4}, {5, 10}, {10, 10}, {11, -1}};
  for (auto [asked, real] : moved) EXPECT_EQ(s.marked_line_from(asked), real) << asked;
  EXPECT_EQ(s.line_before(8), 4);
  EXPECT_EQ(s.line_before(2), -1);
  EXPECT_EQ(s.line_before(8, 8), -1);  // nothing in the procedure before its address
  EXPECT_EQ(s.as_text(), "\n  x := 1;\n\n  y := 2\n\n\n\n\n\nend.\n");
}

TEST(SourceLines, MatchesOnlyTheSourceItCameFrom) {
  Marks k;
  k.mark(0, "1 : program p;");
  k.mark(1, "3 : end.");
  SourceLines s = read_source_lines(k.m, k.text);
  EXPECT_TRUE(s.matches("program p;\n{ comment }\nend.\n"));
  EXPECT_TRUE(s.matches("program p;\r\nbegin\r\nend."));
  EXPECT_FALSE(s.matches("program q;\n\nend.\n"));
  EXPECT_FALSE(s.matches("program p;\n"));
  EXPECT_FALSE(SourceLines{}.matches("anything"));
}

TEST(SourceLines, BadRecordsAreSkipped) {
  Marks k;
  k.mark(0, "x : no number");
  k.mark(1, "12 no colon");
  k.mark(2, "99999 : too big");
  k.mark(3, "-4 : negative");
  k.mark(4, "5:kept");
  SourceLines s = read_source_lines(k.m, k.text);
  ASSERT_EQ(s.text.size(), 1u);
  EXPECT_EQ(s.text.at(5), "kept");
  // A mark pointing past the end of the text is no line either.
  k.m.rem_position[4] = static_cast<long>(k.text.size() + 10);
  EXPECT_TRUE(read_source_lines(k.m, k.text).empty());
}

}  // namespace
}  // namespace zuvu::dap
