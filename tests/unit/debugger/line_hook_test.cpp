#include <gtest/gtest.h>

#include "as_process.h"
#include "debugger/debugger.h"
#include "debugger_fixture.h"

namespace zuvu {
namespace {

class LineHook : public DebuggerTest {
 protected:
  void SetUp() override {
    DebuggerTest::SetUp();
    marks = program(numbered(1, 20));
    ASSERT_TRUE(fill_window(st, 0, 1));
    set_cursor(5, 2);  // where the program's output stands
  }
  // The values repeat those set at the end of SetUp and must change with them; hook() has to put
  // the cursor back there after drawing in the window.
  void expect_cursor_handed_back() {
    EXPECT_EQ(screen.cursor_column, 5);
    EXPECT_EQ(screen.cursor_row, 2);
  }
  std::vector<int> marks;
};

TEST_F(LineHook, StepMarksEachLineAndHandsTheCursorBack) {
  screen.type("s");
  hook(marks[0]);
  EXPECT_EQ(marker_row(), 1);
  EXPECT_EQ(st.engine.current_source_line, 1);
  screen.type("S");
  hook(marks[1]);
  EXPECT_EQ(marker_row(), 2);
  EXPECT_EQ(st.engine.current_source_line, 2);
  EXPECT_TRUE(screen.keys.empty());
  expect_cursor_handed_back();
  EXPECT_EQ(screen.bells, 0);
}

TEST_F(LineHook, HelpWindowOpensAndClosesAndNothingRuns) {
  std::vector<std::string> before;
  for (int r = 1; r <= 25; ++r) before.push_back(screen.row_text(r));
  // Every string ends in a stepping key, so hook() returns. The last one is split because "\x1bas"
  // would take the a as another hex digit of the escape.
  for (const char* keys : {"h?s", "H s",
                           "\x1b"
                           "as"}) {
    SCOPED_TRACE(keys);
    screen.type(keys);
    hook(marks[0]);
    EXPECT_TRUE(screen.keys.empty());
    for (int r = 1; r <= 25; ++r) EXPECT_EQ(screen.row_text(r), before[r - 1]) << "row " << r;
  }
  // Three strings of three keys make nine key reads, each of which records the message line.
  EXPECT_EQ(screen.message_at_key.size(), 9u);
  EXPECT_EQ(st.engine.current_source_line, 1);
}

TEST_F(LineHook, BypassDepthPassesLinesSilentlyUntilItIsZero) {
  screen.type("b");
  hook(marks[0]);
  EXPECT_TRUE(st.engine.bypass_mode);
  EXPECT_EQ(marker_row(), 1);
  st.engine.bypass_depth = 2;                               // two calls entered since
  for (int k : {marks[10], marks[11], marks[12]}) hook(k);  // no key read: none is scripted
  EXPECT_EQ(marker_row(), 1);
  st.engine.bypass_depth = 0;  // returned
  screen.type("s");
  hook(marks[1]);
  EXPECT_FALSE(st.engine.bypass_mode);
  EXPECT_EQ(marker_row(), 2);
}

// typeahead stands for the key that is already waiting, while type() scripts the one read after it
// has been discarded.
TEST_F(LineHook, AWaitingKeyInterruptsABypassAndAFreshKeyDecides) {
  DebugEngine& d = st.engine;
  d.bypass_mode = true;
  d.bypass_depth = 3;
  screen.typeahead = true;
  screen.type("b");  // b: the bypass goes on at once
  hook(marks[10]);
  EXPECT_EQ(d.bypass_depth, 3);
  EXPECT_EQ(marker_row(), 1);
  EXPECT_GE(screen.discards, 1);  // the interrupting key itself was dropped
  screen.typeahead = true;
  screen.type("s");  // s: stepping resumes inside the called procedure
  hook(marks[11]);
  EXPECT_EQ(d.bypass_depth, 0);
  EXPECT_FALSE(d.bypass_mode);
  EXPECT_EQ(d.current_source_line, 12);
  EXPECT_EQ(marker_row(), 12);
}

TEST_F(LineHook, RunStopsAtABreakPointWithTheBell) {
  DebugEngine& d = st.engine;
  d.add_break_point(5);
  d.add_break_point(9);
  d.run_to_break_point = true;
  for (int i = 0; i < 4; ++i) hook(marks[i]);  // lines 1..4 pass without a key
  EXPECT_EQ(screen.bells, 0);
  EXPECT_EQ(marker_row(), 1);
  hook(marks[4]);
  EXPECT_EQ(screen.bells, 1);
  EXPECT_FALSE(d.run_to_break_point);
  EXPECT_EQ(marker_row(), 5);
  expect_cursor_handed_back();
  // Stepping again: the next line waits for a key.
  screen.type("s");
  hook(marks[5]);
  EXPECT_EQ(marker_row(), 6);
}

TEST_F(LineHook, TheOneShotStopLineWinsAndIsUsedOnce) {
  DebugEngine& d = st.engine;
  d.add_break_point(3);
  d.add_break_point(7);
  d.one_shot_stop_line = 7;
  d.run_to_break_point = true;
  for (int i = 0; i < 6; ++i) hook(marks[i]);  // line 3 is passed over
  EXPECT_EQ(screen.bells, 0);
  hook(marks[6]);
  EXPECT_EQ(screen.bells, 1);
  EXPECT_EQ(d.one_shot_stop_line, -1);
  EXPECT_EQ(d.current_source_line, 7);
  // From now on the table counts: a run stops at 3 again.
  d.run_to_break_point = true;
  hook(marks[1]);
  EXPECT_EQ(screen.bells, 1);
  hook(marks[2]);
  EXPECT_EQ(screen.bells, 2);
}

TEST_F(LineHook, ABreakPointInsideABypassedCallDoesNotStop) {
  DebugEngine& d = st.engine;
  d.add_break_point(12);
  d.run_to_break_point = true;
  d.bypass_mode = true;
  d.bypass_depth = 1;
  hook(marks[11]);
  EXPECT_TRUE(d.run_to_break_point);
  EXPECT_EQ(screen.bells, 0);
  // A waiting key interrupts the run too.
  screen.typeahead = true;
  screen.type("s");
  hook(marks[12]);
  EXPECT_FALSE(d.run_to_break_point);
  EXPECT_EQ(marker_row(), 13);
}

TEST_F(LineHook, DebuggingOffDoesNothing) {
  st.settings.debugging = false;
  screen.typeahead = true;
  hook(marks[5]);
  // Row 1 still has the marker that fill_window left there.
  EXPECT_EQ(marker_row(), 1);
  EXPECT_EQ(st.engine.bypass_depth, 0);
  EXPECT_TRUE(screen.typeahead);
}

TEST_F(LineHook, KeyXClearsTheScreenAfterASecondAndEndsWithStatusFive) {
  screen.type("x");
  // The hook runs in a death-test child process, so its exit does not end the test program.
  EXPECT_EXIT(as_process(st, [&] { hook(marks[0]); }), testing::ExitedWithCode(5), "");
}

TEST_F(LineHook, MenuRunFullSpeedSwitchesTheDebuggerOff) {
  // f opens the menu, r picks full speed and y confirms.
  screen.type("fry");
  hook(marks[0]);
  EXPECT_FALSE(st.settings.debugging);
  EXPECT_GE(screen.clears, 1);
  // Screen row 9 is the window's first row.
  EXPECT_EQ(screen.row_text(9), std::string(80, ' '));
  EXPECT_EQ(screen.cursor_column, 5);
  EXPECT_EQ(screen.cursor_row, 2);
  hook(marks[1]);  // no stop from now on, break points included
  EXPECT_TRUE(screen.keys.empty());
}

TEST_F(LineHook, MenuLeftWithOtherKeysStartsOverAtTheSameLine) {
  screen.type(
      "frn"
      "fz"
      "fan"
      "fs");  // r with n, any key, a with n (no break points)
  // The s in "fs" is used up by the menu; this one does the stepping.
  screen.type("s");
  hook(marks[3]);
  EXPECT_TRUE(st.settings.debugging);
  EXPECT_TRUE(screen.keys.empty());
  EXPECT_EQ(marker_row(), 4);
  EXPECT_EQ(screen.bells, 0);
}

TEST_F(LineHook, MenuAddedBreakPointRunsToIt) {
  screen.type("fay12\ry");
  hook(marks[0]);
  DebugEngine& d = st.engine;
  EXPECT_TRUE(d.run_to_break_point);
  EXPECT_EQ(d.break_points[0].line, 12);
  EXPECT_EQ(d.one_shot_stop_line, 12);
  EXPECT_EQ(marker_row(), 0);  // no marker while the program runs
  for (int i = 1; i < 11; ++i) hook(marks[i]);
  EXPECT_EQ(screen.bells, 0);
  hook(marks[11]);
  EXPECT_EQ(screen.bells, 1);
  EXPECT_EQ(marker_row(), 12);
  EXPECT_EQ(d.one_shot_stop_line, -1);
}

}  // namespace
}  // namespace zuvu
