// The engine's break-point options, its steps over and out of routines and its watch points,
// under a scripted front end, on a compiled program with debug symbols.
#include "engine/break_points.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "compiler/compile.h"
#include "engine/compiled_run.h"
#include "engine/engine.h"
#include "host/run.h"
#include "loader/loader.h"
#include "runtime/state.h"
#include "symbols/expressions.h"
#include "symbols/values.h"

namespace zuvu {
namespace {

// Line 14 runs five times with i = 1..5 and calls bump (lines 7 and 8), which adds i to total
// and keeps the running total in a[i]: 1, 3, 6, 10, 15.
constexpr const char* kCount =
    "program count(output);\n"
    "var i, total: integer;\n"
    "    a: array[1..5] of integer;\n"
    "\n"
    "procedure bump(k: integer);\n"
    "begin\n"
    "  total := total + k;\n"
    "  a[k] := total\n"
    "end;\n"
    "\n"
    "begin\n"
    "  total := 0;\n"
    "  for i := 1 to 5 do\n"
    "    bump(i);\n"
    "  writeln(total:1)\n"
    "end.\n";

struct Stop {
  StopReason reason;
  int line;
  std::string i;  // the value of i then
  bool operator==(const Stop&) const = default;
};

struct Script final : FrontEnd {
  State* st = nullptr;
  std::function<Command(StopReason, int)> decide = [](StopReason, int) {
    return Command::kContinue;
  };
  std::vector<Stop> stops;
  std::vector<std::string> logs, errors;

  Command stopped(StopReason reason, SourceLine at) override {
    const Machine& m = st->machine;
    ExprResult i = evaluate(*st->engine.symbols, m, current_frame(*st->engine.symbols, m), "i");
    stops.push_back({reason, at.line, i.ok ? value_text(*st->engine.symbols, m, i.value) : "?"});
    return decide(reason, at.line);
  }
  void log(const std::string& text, bool error) override {
    (error ? errors : logs).push_back(text);
  }
};

class BreakPointOptions : public ::testing::Test {
 protected:
  CompiledRun compiled;
  State& st = compiled.st;
  Symbols& symbols = compiled.symbols;
  std::string& output = compiled.output;
  Script script;
  std::function<void(DebugEngine&)> before_run = [](DebugEngine&) {};

  int run() {
    script.st = &st;
    return compiled.run(kCount, script, before_run);
  }

  BreakPoint& at_line(int16_t line) {
    return *st.engine.find_break_point(st.engine.add_break_point(line));
  }
};

constexpr StopReason kBreak = StopReason::kBreakPoint, kStep = StopReason::kStep;

TEST_F(BreakPointOptions, ConditionsAndHitCountsChooseTheStops) {
  struct Case {
    const char* condition;
    const char* hits;
    std::vector<std::string> stops_with_i;
  };
  const std::vector<Case> cases = {
      {"", "", {"1", "2", "3", "4", "5"}},
      {"i = 3", "", {"3"}},
      {"(i > 1) and not (i in [3, 4])", "", {"2", "5"}},
      {"total >= 6", "", {"4", "5"}},  // total before line 14 runs: 6 after i = 3
      {"", "3", {"3"}},
      {"", "==2", {"2"}},
      {"", ">=4", {"4", "5"}},
      {"", ">3", {"4", "5"}},
      {"", "%2", {"2", "4"}},
      {"i > 1", "2", {"3"}},  // the count is of the hits whose condition holds
  };
  for (const Case& c : cases) {
    script = Script{};
    before_run = [&c](DebugEngine& e) {
      BreakPoint& b = *e.find_break_point(e.add_break_point(14));
      EXPECT_EQ(set_condition(b, c.condition), "");
      EXPECT_EQ(set_hit_condition(b, c.hits), "");
    };
    EXPECT_EQ(run(), 0);
    std::vector<std::string> got;
    for (const Stop& s : script.stops) {
      EXPECT_EQ(s.reason, kBreak);
      EXPECT_EQ(s.line, 14);
      got.push_back(s.i);
    }
    EXPECT_EQ(got, c.stops_with_i) << c.condition << " " << c.hits;
    EXPECT_EQ(output, "15\n");
  }
}

TEST_F(BreakPointOptions, LogPointsPrintAndGoOn) {
  before_run = [](DebugEngine& e) {
    BreakPoint& b = *e.find_break_point(e.add_break_point(8));
    EXPECT_EQ(set_log_message(b, "a[{k}] := {total} {{i}} {a[k + 1]}"), "");
    EXPECT_EQ(set_condition(b, "k <= 4"), "");
  };
  EXPECT_EQ(run(), 0);
  EXPECT_TRUE(script.stops.empty());
  const std::vector<std::string> want = {"a[1] := 1 {i} 0", "a[2] := 3 {i} 0", "a[3] := 6 {i} 0",
                                         "a[4] := 10 {i} 0"};
  EXPECT_EQ(script.logs, want);
  EXPECT_EQ(output, "15\n");
}

TEST_F(BreakPointOptions, ConditionErrorsAreToldOnceAndNeverStop) {
  before_run = [](DebugEngine& e) {
    BreakPoint& b = *e.find_break_point(e.add_break_point(7));
    EXPECT_EQ(set_condition(b, "a[k + 1] = 0"), "");  // a[6] at the last call
    BreakPoint& c = *e.find_break_point(e.add_break_point(8));
    EXPECT_EQ(set_condition(c, "k"), "");
  };
  EXPECT_EQ(run(), 0);
  // Four stops at line 7 where a[k + 1] is 0; the fifth call's index is out of range.
  ASSERT_EQ(script.stops.size(), 4u);
  const std::vector<std::string> want = {"condition k: the condition is an integer, not a boolean",
                                         "condition a[k + 1] = 0: index 6 out of 1..5"};
  EXPECT_EQ(script.errors, want);
}

TEST_F(BreakPointOptions, OptionsThatDoNotParseAreRefusedWithTheReason) {
  struct Case {
    const char* condition;
    const char* hits;
    const char* log;
    std::string error;
  };
  const std::vector<Case> cases = {
      {"i = ", "", "", "bad condition i =: operand expected at the end"},
      {"i ) 2", "", "", "bad condition i ) 2: unexpected ')'"},
      {"", "0", "", "bad hit count 0: a number from 1, after =, >, >= or % (every nth)"},
      {"", "every 2", "",
       "bad hit count every 2: a number from 1, after =, >, >= or % (every nth)"},
      {"", "%", "", "bad hit count %: a number from 1, after =, >, >= or % (every nth)"},
      {"", "", "total {", "bad log message: '{' without '}'"},
      {"", "", "total {total +}", "bad log message {total +}: operand expected at the end"},
  };
  for (const Case& c : cases) {
    BreakPoint b;
    std::string error = set_condition(b, c.condition);
    if (error.empty()) error = set_hit_condition(b, c.hits);
    if (error.empty()) error = set_log_message(b, c.log);
    EXPECT_EQ(error, c.error);
  }
  // Names are checked against the routine the break point is in.
  pc::CompileResult c = pc::compile_text("count.pas", "", kCount);
  Symbols s = parse_symbols(c.pcode);
  BreakPoint b;
  set_condition(b, "k > 2");
  // The program does not see bump's parameter.
  EXPECT_EQ(check_names(s, b, 0), "bad condition k > 2: unknown name k");
  EXPECT_EQ(check_names(s, b, 1), "");
  set_condition(b, "");
  set_log_message(b, "{totl}");
  EXPECT_EQ(check_names(s, b, 1), "bad log message {totl}: unknown name totl");
}

TEST_F(BreakPointOptions, NextAndStepOutKeepToTheirRoutine) {
  // From the entry step in twice (to line 7 in bump), then out: back in the program at line
  // 14 (the next iteration). From there next twice: line 14 again, the call ran unseen.
  int n = 0;
  before_run = [](DebugEngine& e) { e.run_to_break_point = false; };
  script.decide = [&n](StopReason, int) {
    ++n;
    return n <= 3   ? Command::kStep
           : n == 4 ? Command::kStepOut
           : n <= 6 ? Command::kNext
                    : Command::kContinue;
  };
  EXPECT_EQ(run(), 0);
  std::vector<std::pair<int, std::string>> got;
  for (const Stop& s : script.stops) got.push_back({s.line, s.i});
  const std::vector<std::pair<int, std::string>> want = {{12, "0"}, {13, "0"}, {14, "1"}, {7, "1"},
                                                         {14, "2"}, {14, "3"}, {14, "4"}};
  EXPECT_EQ(got, want);
  EXPECT_EQ(script.stops[4].reason, kStep);
}

TEST_F(BreakPointOptions, NextStopsAtABreakPointInTheCallItStepsOver) {
  int n = 0;
  before_run = [](DebugEngine& e) {
    e.run_to_break_point = false;
    e.add_break_point(8);
  };
  script.decide = [&n](StopReason, int) {
    return ++n <= 2 ? Command::kStep : n == 3 ? Command::kNext : Command::kRunFree;
  };
  run();
  ASSERT_GE(script.stops.size(), 4u);
  EXPECT_EQ(script.stops[2], (Stop{kStep, 14, "1"}));
  EXPECT_EQ(script.stops[3], (Stop{kBreak, 8, "1"}));
}

TEST_F(BreakPointOptions, WatchPointStopsAfterTheLineThatChangedItsValue) {
  std::vector<WatchHit> hits;
  before_run = [](DebugEngine& e) { e.run_to_break_point = false; };
  script.decide = [&](StopReason reason, int) {
    DebugEngine& e = st.engine;
    if (reason == StopReason::kEntry) {
      ExprResult a3 = evaluate(symbols, st.machine, current_frame(symbols, st.machine), "a[3]");
      EXPECT_TRUE(a3.ok) << a3.error;
      e.add_watch_point(st.machine, "a[3]", a3.value.place.address, 2, a3.value.place.type);
      watch_writes(e, st.track);
    }
    hits.insert(hits.end(), e.watch_hits.begin(), e.watch_hits.end());
    return Command::kContinue;
  };
  EXPECT_EQ(run(), 0);
  // One stop: a[3] is written once (line 8, with i = 3); the next mark is line 14's, i = 4.
  ASSERT_EQ(script.stops.size(), 2u);
  EXPECT_EQ(script.stops[1], (Stop{StopReason::kWatch, 14, "4"}));
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].name, "a[3]");
  EXPECT_EQ(hits[0].old_text, "0");
  EXPECT_EQ(hits[0].new_text, "6");
  EXPECT_EQ(hits[0].line, 8);
  // A write reaches the range where they overlap; one beside it does not.
  WatchPoint w;
  w.address = 100;
  w.size = 2;
  EXPECT_TRUE(reaches(w, 101, 1));
  EXPECT_TRUE(reaches(w, 96, 8));
  EXPECT_FALSE(reaches(w, 102, 2));
  EXPECT_FALSE(reaches(w, 98, 2));
  w.address = 65535;  // the address space wraps
  EXPECT_TRUE(reaches(w, 0, 1));
}

}  // namespace
}  // namespace zuvu
