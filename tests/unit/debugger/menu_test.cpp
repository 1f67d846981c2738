#include <gtest/gtest.h>

#include "debugger/debugger.h"
#include "debugger_fixture.h"

namespace zuvu {
namespace {

class Menu : public DebuggerTest {
 protected:
  void SetUp() override {
    DebuggerTest::SetUp();
    program(numbered(1, 5));
    ASSERT_TRUE(fill_window(st, 0, 1));
  }
  void set_break_points(std::initializer_list<int> lines) {
    DebugEngine& d = st.engine;
    for (int line : lines) d.add_break_point(static_cast<int16_t>(line));
  }
  // The menu's questions and messages, as the key reads and pauses saw them.
  std::vector<std::string> asked() const {
    return {screen.message_at_key.begin() + 1, screen.message_at_key.end()};
  }
};

TEST_F(Menu, AddABreakPointAndRunToIt) {
  screen.type("ay12\ry");
  break_point_menu(st);
  DebugEngine& d = st.engine;
  EXPECT_EQ(d.break_points.size(), 1u);
  EXPECT_EQ(d.break_points[0].line, 12);
  EXPECT_EQ(d.one_shot_stop_line, 12);
  EXPECT_TRUE(d.run_to_break_point);
  EXPECT_EQ(marker_row(), 0);
  EXPECT_EQ(screen.echoed, "y12y");
  std::vector<std::string> expect = {
      "Stop at a new break point? (y/n) ",
      "Enter the new break point line number: ",
      "Enter the new break point line number: 1",
      "Enter the new break point line number: 12",
      "Stop at line no. 12? (y/n) ",
  };
  for (std::string& e : expect) e.erase(e.find_last_not_of(' ') + 1);
  EXPECT_EQ(asked(), expect);
  EXPECT_EQ(screen.message_line(), "");
}

TEST_F(Menu, AddedButNotRunKeepsTheBreakPointAndTheStopLine) {
  screen.type("ay12\rn");
  break_point_menu(st);
  DebugEngine& d = st.engine;
  EXPECT_EQ(d.break_points[0].line, 12);
  EXPECT_EQ(d.one_shot_stop_line, 12);
  EXPECT_FALSE(d.run_to_break_point);
  EXPECT_EQ(marker_row(), 1);
  // A later run chosen with b, y stops only at line 12: the one-shot stop line is still set.
  screen.type("by");
  break_point_menu(st);
  EXPECT_TRUE(d.run_to_break_point);
  EXPECT_EQ(d.one_shot_stop_line, 12);
}

TEST_F(Menu, AddAnsweredNoRunsOnlyWhenBreakPointsExist) {
  screen.type("an");
  break_point_menu(st);
  EXPECT_FALSE(st.engine.run_to_break_point);
  EXPECT_TRUE(st.engine.break_points.empty());
  EXPECT_EQ(marker_row(), 1);

  set_break_points({4});
  screen.type("AN");
  break_point_menu(st);
  EXPECT_TRUE(st.engine.run_to_break_point);
  EXPECT_EQ(marker_row(), 1);  // the marker is not blanked
}

TEST_F(Menu, LineNumberTexts) {
  struct Case {
    const char* keys;
    int16_t line;
    const char* shown;  // in the question
  };
  const Case cases[] = {
      {"1234567", -10617, "1234567"},  // seven keys end the text; the low 16 bits, signed
      {"12\x7f"
       "3\r",
       12,
       "12\x7f"
       "3"},  // backspace is stored, not applied
      {"12\b3\r", 12, "12\b3"},
      {"  -5x\r", -5, "  -5x"},
      {"abc\r", 0, "abc"},
      {"\r", 0, ""},
      {"+70000\r", 4464, "+70000"},
      // Control keys show as their glyphs in the question: a line feed or a tab there must not
      // move the drawing over the frame.
      {"1\n2\r", 1, "1\n2"},
      {"\t7\r", 7, "\t7"},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.shown);
    st.engine.reset();
    screen.message_at_key.clear();
    const std::string row_9 = screen.row_text(9);
    screen.type("ay");
    screen.type(t.keys);
    screen.type("n");
    break_point_menu(st);
    EXPECT_EQ(st.engine.break_points[0].line, t.line);
    EXPECT_EQ(st.engine.one_shot_stop_line, t.line);
    std::string question = std::string("Stop at line no. ") + t.shown + "? (y/n)";
    EXPECT_EQ(screen.message_at_key.back(), question);
    EXPECT_TRUE(screen.keys.empty());
    EXPECT_EQ(screen.row_text(9), row_9);
  }
}

TEST_F(Menu, ASeventeenthBreakPointIsRefusedAndTheMenuWaitsAgain) {
  for (int i = 0; i < 16; ++i) set_break_points({100 + i});
  screen.type(
      "ay99\r"
      "z");
  break_point_menu(st);
  DebugEngine& d = st.engine;
  EXPECT_EQ(d.break_points.size(), 16u);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(d.break_points[i].line, 100 + i);
  EXPECT_EQ(d.one_shot_stop_line, -1);
  EXPECT_EQ(screen.paused_seconds, 2);
  ASSERT_EQ(screen.message_at_pause.size(), 1u);
  EXPECT_EQ(screen.message_at_pause[0],
            "More than 16 break points in use; unable to set break point.");
  EXPECT_TRUE(screen.keys.empty());  // z was read as the next choice
  EXPECT_TRUE(st.settings.debugging);
}

TEST_F(Menu, StopAtExistingBreakPoints) {
  screen.type("by");
  break_point_menu(st);
  // Even a yes starts no run on an empty table; a message is shown for a second instead.
  EXPECT_FALSE(st.engine.run_to_break_point);
  EXPECT_EQ(screen.paused_seconds, 1);
  EXPECT_EQ(screen.message_at_pause.back(), "There are no break points set at present.");
  EXPECT_EQ(marker_row(), 1);

  set_break_points({3});
  screen.type("bn");
  break_point_menu(st);
  EXPECT_FALSE(st.engine.run_to_break_point);
  screen.type("bY");
  break_point_menu(st);
  EXPECT_TRUE(st.engine.run_to_break_point);
  EXPECT_EQ(marker_row(), 0);
}

TEST_F(Menu, EraseEverythingOrNothing) {
  set_break_points({3, 4, 5});
  st.engine.one_shot_stop_line = 5;
  screen.type("en");
  break_point_menu(st);
  EXPECT_EQ(st.engine.break_points.size(), 3u);
  EXPECT_EQ(st.engine.one_shot_stop_line, 5);
  EXPECT_FALSE(st.engine.run_to_break_point);

  screen.type("ey");
  break_point_menu(st);
  DebugEngine& d = st.engine;
  EXPECT_TRUE(d.break_points.empty());
  EXPECT_EQ(d.one_shot_stop_line, -1);
  EXPECT_FALSE(st.engine.is_break_point(3));
  // e, y and then b, y: the table is empty.
  screen.type("by");
  break_point_menu(st);
  EXPECT_EQ(screen.message_at_pause.back(), "There are no break points set at present.");
}

TEST_F(Menu, RunFullSpeedAndOtherKeys) {
  screen.type("rn");
  break_point_menu(st);
  EXPECT_TRUE(st.settings.debugging);
  EXPECT_EQ(asked().back(), "Run full speed? (y/n)");
  screen.type("ry");
  break_point_menu(st);
  EXPECT_FALSE(st.settings.debugging);
  EXPECT_FALSE(st.engine.run_to_break_point);
  screen.type("q");
  break_point_menu(st);
  EXPECT_TRUE(st.settings.debugging);
  // Without debug symbols c is any other key: no question, nothing changed.
  set_break_points({4});
  const size_t questions = asked().size();
  screen.type("c");
  break_point_menu(st);
  EXPECT_TRUE(st.settings.debugging);
  EXPECT_FALSE(st.engine.run_to_break_point);
  EXPECT_EQ(asked().size(), questions + 1);  // the choice is the only key read
  EXPECT_FALSE(st.engine.break_points[0].condition.ok());
}

TEST_F(Menu, IsBreakPointLooksOnlyAtLineBreakPoints) {
  DebugEngine& d = st.engine;
  d.add_routine_break_point(8);  // a routine's, at code address 8
  EXPECT_FALSE(st.engine.is_break_point(8));
  set_break_points({2, 2});
  EXPECT_TRUE(st.engine.is_break_point(2));
  EXPECT_FALSE(st.engine.is_break_point(-1));
}

}  // namespace
}  // namespace zuvu
