/*
 * Tests how the debugger's source window is filled from the line records of the p-code file, how
 * the marker moves, and how pop-ups cover and restore the rows. Window rows 1 to 16 are screen
 * rows 9 to 24, between frames in columns 1 and 79. The window table, which keeps a line number
 * and a file position per row, is shared state that drawing, searching, sorting and restoring work
 * from. Tests that jump to a line not shown set the program counter just past its mark first,
 * because the refill reads on from there in the code.
 */
#include <gtest/gtest.h>

#include "debugger/debugger.h"
#include "debugger_fixture.h"

namespace zuvu {
namespace {

using Window = DebuggerTest;

TEST_F(Window, FiveLineRecordsFillRowsOneToFiveWithTheMarkerOnRowOne) {
  program(numbered(10, 5));
  ASSERT_TRUE(fill_window(st, 0, 1));
  for (int r = 1; r <= 5; ++r) {
    EXPECT_EQ(window_text(r),
              " " + std::to_string(9 + r) + " : line " + std::to_string(9 + r) + ";");
  }
  for (int r = 6; r <= 16; ++r) {
    EXPECT_EQ(window_text(r), "");
    // Rows without a line are marked in the table too, so that searches and restores do not take
    // them for source lines.
    EXPECT_EQ(debug_state().window[r].line, kEmptyRowLine);
    EXPECT_EQ(debug_state().window[r].position, 0);
  }
  EXPECT_EQ(marker_row(), 1);
  EXPECT_EQ(st.engine.current_source_line, 14);
  for (int r = 9; r <= 24; ++r) {
    EXPECT_EQ(screen.at(1, r), kFrame);
    EXPECT_EQ(screen.at(79, r), kFrame);
    EXPECT_EQ(screen.at(80, r), ' ');  // the 80th column is never written
  }
  EXPECT_EQ(screen.row_text(25, 1, 79), std::string(79, static_cast<char>(kFrame)));
}

TEST_F(Window, NoSourceLineMarkMeansNoDebuggingInformation) {
  write_file("q\nq\n");
  m().code_size = 5;
  EXPECT_FALSE(fill_window(st, 0, 1));
  m().code_size = 0;
  EXPECT_FALSE(fill_window(st, 0, 1));
  // The missing marks are noticed before the screen is touched.
  EXPECT_EQ(screen.clears, 0);
}

TEST_F(Window, LongLinesAreCutAtColumn78AndShorterTextErasesTheRest) {
  std::string long_text(100, 'w');
  // The third record reaches column 77 (5 characters of number and colon, 14 of words and 56 dots,
  // from column 3), so its tab falls on column 78, right before the frame.
  program({{1, long_text}, {2, "a\tb"}, {3, "tab at the end" + std::string(56, '.') + "\tX"}});
  ASSERT_TRUE(fill_window(st, 0, 1));
  // Text runs from column 3 to 78, which is 76 characters.
  EXPECT_EQ(screen.row_text(9, 3, 78), (" 1 : " + long_text).substr(0, 76));
  EXPECT_EQ(screen.at(79, 9), kFrame);
  // The a stands in column 8; the tab after it fills columns 9 to 16 and the b lands in column 17.
  EXPECT_EQ(window_text(2), " 2 : a        b");
  // A tab near the edge is cut before the frame instead of wrapping over it.
  EXPECT_EQ(screen.at(79, 11), kFrame);
  EXPECT_EQ(screen.at(1, 11), kFrame);
  EXPECT_EQ(debug_state().row_end_column[1], 79);
}

TEST_F(Window, CarriageReturnBeforeTheLineEndIsNotDrawn) {
  program({{1, "x := 1;"}, {2, "y\rz"}}, "\r\n");
  ASSERT_TRUE(fill_window(st, 0, 1));
  EXPECT_EQ(window_text(1), " 1 : x := 1;");
  EXPECT_EQ(screen.row_text(10, 3, 10), " 2 : y\rz");
  // This is the first column after the text: 12 characters from column 3 end at 14. A carriage
  // return drawn at the line end would make it 16.
  EXPECT_EQ(debug_state().row_end_column[1], 15);
}

TEST_F(Window, StepToAShownLineMovesOnlyTheMarker) {
  std::vector<int> marks = program(numbered(8, 6));  // lines 8..13
  ASSERT_TRUE(fill_window(st, 0, 1));
  make_line_current(st, 10, m().rem_position[marks[2]]);
  EXPECT_EQ(marker_row(), 3);
  screen.write_cells(10, 12, '#', 1);  // a scribble on row 4 shows whether it is redrawn
  m().pc = static_cast<int16_t>(marks[3] + 1);
  make_line_current(st, 11, m().rem_position[marks[3]]);
  EXPECT_EQ(marker_row(), 4);
  EXPECT_EQ(screen.at(10, 12), '#');
  EXPECT_EQ(st.engine.current_source_line, 11);
  EXPECT_EQ(debug_state().current_row, 4);
}

TEST_F(Window, ALineNotShownFromRow14RefillsFromRowOne) {
  std::vector<int> marks = program(numbered(1, 40));
  ASSERT_TRUE(fill_window(st, 0, 1));
  make_line_current(st, 14, m().rem_position[marks[13]]);
  ASSERT_EQ(marker_row(), 14);
  m().pc = static_cast<int16_t>(marks[19] + 1);
  make_line_current(st, 20, m().rem_position[marks[19]]);
  EXPECT_EQ(marker_row(), 1);
  for (int r = 1; r <= 16; ++r) EXPECT_EQ(debug_state().window[r].line, 19 + r);
  EXPECT_EQ(window_text(1), " 20 : line 20;");
  EXPECT_EQ(window_text(16), " 35 : line 35;");
}

TEST_F(Window, ACallToLinesNotShownLandsBelowTheMarkerAndRefillsFromTheCode) {
  // A procedure at lines 40.. assembled after the main body at lines 1..20.
  auto lines = numbered(1, 20);
  for (auto& entry : numbered(40, 5)) lines.push_back(entry);
  std::vector<int> marks = program(lines);
  ASSERT_TRUE(fill_window(st, 0, 1));
  make_line_current(st, 3, m().rem_position[marks[2]]);
  ASSERT_EQ(marker_row(), 3);
  m().pc = static_cast<int16_t>(marks[20] + 1);
  make_line_current(st, 40, m().rem_position[marks[20]]);
  // Row 4 took line 40; rows 5..16 would still hold 5..16, out of order: the window is sorted.
  EXPECT_EQ(debug_state().window[16].line, 40);
  EXPECT_EQ(marker_row(), 16);
  EXPECT_EQ(window_text(16), " 40 : line 40;");
  EXPECT_FALSE(window_out_of_order());
}

TEST_F(Window, ACallWhoseLinesFollowInOrderRefillsFromTheLandingRow) {
  // Code order: lines 1..3, the main body 50..62, then a procedure at lines 4..6.
  auto lines = numbered(1, 3);
  for (auto& entry : numbered(50, 13)) lines.push_back(entry);
  for (auto& entry : numbered(4, 3)) lines.push_back(entry);
  std::vector<int> marks = program(lines);
  ASSERT_TRUE(fill_window(st, 0, 1));
  make_line_current(st, 2, m().rem_position[marks[1]]);
  ASSERT_EQ(marker_row(), 2);
  m().pc = static_cast<int16_t>(marks[16] + 1);  // line 4, not shown
  make_line_current(st, 4, m().rem_position[marks[16]]);
  // Row 3 took line 4, the window is still in order: rows 3.. are refilled from the code.
  EXPECT_EQ(marker_row(), 3);
  EXPECT_EQ(debug_state().window[1].line, 1);
  EXPECT_EQ(debug_state().window[2].line, 2);
  EXPECT_EQ(debug_state().window[3].line, 4);
  EXPECT_EQ(debug_state().window[5].line, 6);
  EXPECT_EQ(debug_state().window[6].line, kEmptyRowLine);
  EXPECT_EQ(window_text(5), " 6 : line 6;");
  EXPECT_EQ(window_text(6), "");
  EXPECT_EQ(st.engine.current_source_line, 4);
}

TEST_F(Window, FindRowAndOrderAreUnsignedOverTheTable) {
  DebugState& d = debug_state();
  for (int r = 1; r <= 16; ++r) d.window[r] = {static_cast<int16_t>(r * 2), 100};
  EXPECT_EQ(find_row(6), 3);
  EXPECT_EQ(find_row(7), 0);
  EXPECT_FALSE(window_out_of_order());
  d.window[16].line = -1;  // 65535 unsigned: still in order
  EXPECT_FALSE(window_out_of_order());
  // Row 7 holds 14, so a 1 below it breaks the order.
  d.window[8].line = 1;
  EXPECT_TRUE(window_out_of_order());
  // Two rows become empty, one in the middle. Sorting must move both behind the fourteen remaining
  // lines, to rows 15 and 16.
  d.window[16] = {kEmptyRowLine, 0};
  d.window[2] = {kEmptyRowLine, 0};
  sort_window();
  EXPECT_EQ(d.window[1].line, 1);
  EXPECT_EQ(d.window[2].line, 2);
  EXPECT_EQ(d.window[15].line, kEmptyRowLine);
  EXPECT_EQ(d.window[16].line, kEmptyRowLine);
}

TEST_F(Window, PopUpDrawsTheBoxAndRestoresShortLongAndEmptyRows) {
  // Row 1 short (ends before column 44), row 2 long (reaches under the box), row 3 empty.
  program({{1, "x"}, {2, std::string(70, 'L')}});
  ASSERT_TRUE(fill_window(st, 0, 1));
  screen.write_cells(60, 11, '#', 1);  // outside a box row's text: must be blanked, not kept
  std::vector<std::string> before;
  for (int r = 1; r <= 25; ++r) before.push_back(screen.row_text(r));

  // The callback captures nothing and reaches the screen and the list through these statics. They
  // outlive the test, hence the assignment and the clear before use.
  static MemoryConsole* seen;
  static std::vector<std::string> during;
  seen = &screen;
  during.clear();
  // The box starts in column 44 and reaches 44 + 34 = 78, which is 35 columns and stops short of
  // the frame. The callback runs while the box is on screen.
  pop_up_window(44, 9, 34, kHelpLines, [] {
    for (int r = 1; r <= 25; ++r) during.push_back(seen->row_text(r));
  });
  ASSERT_EQ(during.size(), 25u);
  EXPECT_EQ(during[8].substr(43, 35), std::string(35, static_cast<char>(kLowerHalf)));
  EXPECT_EQ(during[9].substr(43, 35), std::string(1, static_cast<char>(kLeftHalf)) +
                                          " Press `o' to execute operating" + "  " +
                                          static_cast<char>(kRightHalf));
  EXPECT_EQ(during[15].substr(43, 6), std::string(1, static_cast<char>(kLeftHalf)) + "     ");
  EXPECT_EQ(during[17].substr(43, 35), std::string(35, static_cast<char>(kFullBlock)));
  EXPECT_EQ(during[18], before[18]);  // row 19 is below the box
  EXPECT_EQ(during[8].substr(0, 43), before[8].substr(0, 43));

  for (int r = 1; r <= 25; ++r) {
    std::string expect = before[r - 1];
    // Row 3 of the window is restored as an empty row and not from saved cells, so the scribble in
    // column 60 is gone.
    if (r == 11) expect[59] = ' ';
    EXPECT_EQ(screen.row_text(r), expect) << "row " << r;
  }
  // The text takes columns 3 to 8, so the row ends well before the box at column 44.
  EXPECT_EQ(debug_state().row_end_column[1], 9);  // the short row was not redrawn
}

TEST_F(Window, FortyColumnsClipThePopUpsBeforeTheFrame) {
  screen.columns = 40;
  program(numbered(1, 3));
  // The width has to be detected before the fill, since the frame and the clipping depend on it.
  ASSERT_TRUE(detect_screen());
  ASSERT_TRUE(fill_window(st, 0, 1));
  // Unclipped, this box would run to column 78; on this screen the frame stands in column 39 and
  // nothing may be written beyond it.
  pop_up_window(37, 9, 41, kMenuLines, [] {});
  for (int r = 9; r <= 24; ++r) {
    EXPECT_EQ(screen.at(1, r), kFrame) << r;
    EXPECT_EQ(screen.at(39, r), kFrame) << r;
    EXPECT_EQ(screen.row_text(r, 40, 80), std::string(41, ' ')) << r;
  }
  EXPECT_EQ(window_text(1).substr(0, 11), " 1 : line 1");
}

}  // namespace
}  // namespace zuvu

namespace zuvu {
namespace {

TEST_F(Window, LineNumbersAreReadAsPercentDFromTheRecord) {
  write_file("xxxx\n 12 : a\n\t-7:b\n70000 : c\nabc\n");
  struct Case {
    // Position 4 is the line feed before the record: leading white space is skipped, so 12 is
    // still read. 70000 wraps to 4464, while text without a number and positions outside the file
    // give 0.
    long position;
    int16_t line;
  } const cases[] = {{4, 12}, {13, -7}, {19, 4464}, {29, 0}, {0, 0}, {-5, 0}, {9999, 0}};
  for (const Case& t : cases) EXPECT_EQ(read_line_number(t.position), t.line) << t.position;
}

TEST_F(Window, TheFullPositionBeatsTheSixteenBitOperand) {
  m().rem_position[7] = 40000;
  // The operand holds 40000 - 65536 = -25536, and the full position kept for the mark is taken
  // instead.
  EXPECT_EQ(line_record_position(m(), 7, static_cast<int16_t>(40000 - 65536)), 40000);
  // A stored -1 means that no full position is known, so the operand is used as it is.
  m().rem_position[7] = -1;
  EXPECT_EQ(line_record_position(m(), 7, 1234), 1234);
  // An address before the table also falls back to the operand.
  EXPECT_EQ(line_record_position(m(), -1, 99), 99);
}

}  // namespace
}  // namespace zuvu
