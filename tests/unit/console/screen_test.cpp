/*
 * Drives the screen functions over an in-memory console and compares two results: the cells the
 * console holds and the positions kept in screen_state(). The fixture resets that shared state and
 * installs the console before each test, so a test starts from a blank screen whose last column is
 * 79.
 */
#include "console/screen.h"

#include <gtest/gtest.h>

#include "../debugger/debugger_fixture.h"
#include "memory_console.h"

namespace zuvu {
namespace {

using Screen = DebuggerTest;

// Of five characters from column 77, three land in 77 to 79; column 80 stays blank, and the write
// column returns to 1 in the same row.
TEST_F(Screen, PutCharsClipsAtLastColumnAndWrapsTheColumnOnly) {
  set_cursor(77, 10);
  put_chars('x', 5);
  EXPECT_EQ(screen.row_text(10, 76, 80), " xxx ");
  EXPECT_EQ(screen_state().write_column, 1);
  EXPECT_EQ(screen_state().write_row, 10);

  set_cursor(80, 11);  // beyond last column: nothing written, column back to 1
  put_chars('y', 1);
  EXPECT_EQ(screen.row_text(11), std::string(80, ' '));
  EXPECT_EQ(screen_state().write_column, 1);
}

TEST_F(Screen, PutCharsTabLineFeedAndCountsBelowOne) {
  struct Case {
    int c, n, column, row;
    int end_column, end_row;
    int first_blank, last_blank;  // columns turned from 'o' to blank
  };
  const Case cases[] = {
      {'\t', 1, 5, 10, 13, 10, 5, 12},  // 8 blanks
      {'\t', 2, 5, 10, 21, 10, 5, 20},
      {'\n', 1, 10, 10, 1, 11, 10, 78},  // blanks up to last column - 1
      {'\n', 1, 79, 10, 1, 11, 0, -1},   // none at last column
      {'\n', 1, 10, 25, 1, 1, 10, 78},   // rows wrap from 25 to 1
      {'z', 0, 10, 10, 10, 10, 0, -1},
      {'z', -3, 10, 10, 10, 10, 0, -1},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(testing::Message() << "char " << t.c << " n " << t.n << " at " << t.column);
    screen.blank();
    // Filled with 'o' so that a blank written by the call differs from a cell it left alone.
    for (int r = 1; r <= 25; ++r) screen.write_cells(1, r, 'o', 80);
    set_cursor(t.column, t.row);
    put_chars(t.c, t.n);
    EXPECT_EQ(screen_state().write_column, t.end_column);
    EXPECT_EQ(screen_state().write_row, t.end_row);
    for (int col = 1; col <= 80; ++col) {
      // The pair 0, -1 makes an empty range: no column may have changed.
      bool blank = col >= t.first_blank && col <= t.last_blank;
      EXPECT_EQ(screen.at(col, t.row), blank ? ' ' : 'o') << "column " << col;
    }
  }
  // A line feed n times moves n rows down.
  set_cursor(5, 12);
  put_chars('\n', 3);
  EXPECT_EQ(screen_state().write_row, 15);
  EXPECT_EQ(screen_state().write_column, 1);
}

// Rows 3 and 4 set the output position and row 8 the write position, each leaving the other alone;
// the console's own cursor follows the last call.
TEST_F(Screen, SetCursorKeepsTheTwoPositionsApart) {
  set_cursor(20, 3);
  set_cursor(3, 8);
  EXPECT_EQ(screen_state().write_column, 3);
  EXPECT_EQ(screen_state().write_row, 8);
  EXPECT_EQ(screen_state().output_column, 20);
  EXPECT_EQ(screen_state().output_row, 3);
  set_cursor(1, 4);
  EXPECT_EQ(screen_state().output_column, 1);
  EXPECT_EQ(screen_state().output_row, 4);
  EXPECT_EQ(screen_state().write_row, 8);
  EXPECT_EQ(screen.cursor_column, 1);
  EXPECT_EQ(screen.cursor_row, 4);
}

// The position is taken from the console's cursor. In row 3 the call only records it; in row 4 it
// moves rows 2 to 4 up by one and puts the cursor in row 3, same column.
TEST_F(Screen, ScrollOutputAreaOnlyFromRowFour) {
  for (int r = 1; r <= 5; ++r) screen.write_cells(1, r, static_cast<uint8_t>('0' + r), 10);
  screen.move_cursor(7, 3);
  scroll_output_area();
  EXPECT_EQ(screen.row_text(1, 1, 1), "1");
  EXPECT_EQ(screen_state().output_column, 7);
  EXPECT_EQ(screen_state().output_row, 3);

  screen.move_cursor(7, 4);
  scroll_output_area();
  EXPECT_EQ(screen.row_text(1, 1, 3), "222");
  EXPECT_EQ(screen.row_text(3, 1, 3), "444");
  EXPECT_EQ(screen.row_text(4), std::string(80, ' '));
  EXPECT_EQ(screen.row_text(5, 1, 1), "5");  // the frame rows never move
  EXPECT_EQ(screen.cursor_row, 3);
  EXPECT_EQ(screen.cursor_column, 7);
  EXPECT_EQ(screen_state().output_row, 3);
}

// Discarding typeahead clears only the console's flag, not the scripted keys, so both keys are
// still read.
TEST_F(Screen, ReadKeyDiscardsTypeaheadAndEchoesAllButCarriageReturn) {
  screen.type("a\r");
  screen.typeahead = true;
  screen.move_cursor(10, 8);
  EXPECT_EQ(read_key_echo(), 'a');
  EXPECT_FALSE(screen.typeahead);
  EXPECT_EQ(read_key_echo(), '\r');
  EXPECT_EQ(screen.echoed, "a");
  EXPECT_EQ(screen.at(10, 8), 'a');
  EXPECT_EQ(screen.cursor_column, 11);
}

TEST_F(Screen, ShowMessageLeavesTheCursorAfterTheText) {
  screen.write_cells(1, 8, 'o', 80);
  // 74 is the width to fill: 17 + 2 + 8 = 27 characters and 47 blanks cover columns 3 to 76, and
  // the 'o' cells on both sides stay.
  show_message(74, {"Stop at line no. ", "12", "? (y/n) "});
  EXPECT_EQ(screen.row_text(8, 1, 80),
            "oo" + std::string("Stop at line no. 12? (y/n) ") + std::string(47, ' ') + "ooo" + "o");
  EXPECT_EQ(screen.cursor_column, 3 + 27);
  EXPECT_EQ(screen.cursor_row, 8);
}

// A size that does not fit returns false but still sets a layout. Under 80 columns only 25 rows
// are used, even at 60 x 40, and 400 x 300 is cut to last column 250 and 200 rows.
TEST_F(Screen, DetectScreenFromTheSize) {
  struct Case {
    int columns, rows;
    bool fits;
    int last_column, screen_rows, output_rows;
  };
  // A terminal larger than 80 x 25 is used whole; the 40-column layout keeps its 25 rows.
  const Case cases[] = {{80, 25, true, 79, 25, 4},  {132, 50, true, 131, 50, 10},
                        {79, 25, true, 39, 25, 4},  {40, 25, true, 39, 25, 4},
                        {39, 25, false, 39, 25, 4}, {80, 24, false, 79, 25, 4},
                        {100, 30, true, 99, 30, 4}, {120, 40, true, 119, 40, 7},
                        {60, 40, true, 39, 25, 4},  {400, 300, true, 250, 200, 60}};
  for (const Case& t : cases) {
    screen.columns = t.columns;
    screen.rows = t.rows;
    EXPECT_EQ(detect_screen(), t.fits) << t.columns << "x" << t.rows;
    const ScreenState& s = screen_state();
    EXPECT_EQ(s.last_column, t.last_column) << t.columns << "x" << t.rows;
    EXPECT_EQ(s.rows, t.screen_rows) << t.columns << "x" << t.rows;
    EXPECT_EQ(s.output_rows, t.output_rows) << t.columns << "x" << t.rows;
    // Five rows belong to neither area: 132 x 50 leaves 50 - 10 - 5 = 35 for the window.
    EXPECT_EQ(window_rows(), t.screen_rows - t.output_rows - 5) << t.columns << "x" << t.rows;
  }
  screen.columns = 80;
  screen.rows = 25;
  detect_screen();
}

TEST_F(Screen, ClippedTextStopsAtTheLimitWithoutWrapping) {
  screen_state().last_column = 39;
  set_cursor(37, 10);
  // The limit is inclusive: 'a' and 'b' fill columns 37 and 38, and the write column stays at 39.
  put_text_clipped("abcdef", 38);
  EXPECT_EQ(screen.row_text(10, 36, 40), " ab  ");
  EXPECT_EQ(screen_state().write_column, 39);
  EXPECT_EQ(screen.row_text(10, 1, 3), "   ");
}

}  // namespace
}  // namespace zuvu
