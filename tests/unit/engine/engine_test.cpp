// The debug engine under a scripted front end, on a real program run by the interpreter: where it
// stops and why, stepping, bypassing calls, break points, the one-shot line and pauses.
#include "engine/engine.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "host/recording.h"
#include "host/run.h"
#include "loader/loader.h"
#include "runtime/state.h"

namespace zuvu {
namespace {

// tests/tty/programs/steps.pas: line 11 writes, 12 calls greet (lines 6, 7, 8), 13 and 14 set
// up a loop whose body is lines 15 and 16 (three times), then 18 and 19.
const std::string kSteps = std::string(ZUVU_TEST_DATA) + "/tty/programs/steps.pcd";

using Stop = std::pair<StopReason, int>;

struct Script final : FrontEnd {
  DebugEngine* engine = nullptr;
  std::function<Command(StopReason, int)> decide = [](StopReason, int) { return Command::kStep; };
  long pause_at_poll = -1;  // the poll that asks for a pause, counted from 1
  long polls = 0;
  std::vector<Stop> stops;
  std::vector<int> shown;  // per resume: the line shown, -1 for none
  int halts = 0;

  bool pause_requested() override { return ++polls == pause_at_poll; }
  Command stopped(StopReason reason, SourceLine at) override {
    stops.push_back({reason, at.line});
    return decide(reason, at.line);
  }
  void resumed(std::optional<SourceLine> line) override { shown.push_back(line ? line->line : -1); }
  void halted() override { ++halts; }
};

class Engine : public ::testing::Test {
 protected:
  State st;
  Script script;
  char arg0[8] = "zuvu", arg1[16] = "steps.pcd";
  char* argv[3] = {arg0, arg1, nullptr};

  // Loads the program, attaches the script and runs it to its end; the run's status.
  int run() {
    st.reset();
    std::FILE* file = std::fopen(kSteps.c_str(), "r");
    EXPECT_NE(file, nullptr);
    st.settings.debugging = true;
    st.settings.quiet = true;
    st.settings.pcode = file;
    st.settings.pcode_arg = 1;
    st.settings.argc = 2;
    st.settings.argv = argv;
    script.engine = &st.engine;
    ::testing::internal::CaptureStdout();
    int status;
    try {
      load(st.machine, file, st.settings);
      st.engine.attach(&script, file);
      if (recording) begin_recording(st);
      status = run_program(st);
    } catch (const Stopped& stop) {
      status = end_run(st, stop);
    }
    output = ::testing::internal::GetCapturedStdout();
    std::fclose(file);
    return status;
  }

  std::vector<int> lines() const {
    std::vector<int> l;
    for (const Stop& s : script.stops) l.push_back(s.second);
    return l;
  }

  std::string output;
  bool recording = false;
};

constexpr StopReason kEntry = StopReason::kEntry, kStep = StopReason::kStep,
                     kBypassDone = StopReason::kBypassDone, kPause = StopReason::kPause,
                     kBreakPoint = StopReason::kBreakPoint;

TEST_F(Engine, SteppingStopsAtEveryLineInOrder) {
  EXPECT_EQ(run(), 0);
  const std::vector<Stop> want = {{kEntry, 11}, {kStep, 12}, {kStep, 6},  {kStep, 7},  {kStep, 8},
                                  {kStep, 13},  {kStep, 14}, {kStep, 15}, {kStep, 16}, {kStep, 15},
                                  {kStep, 16},  {kStep, 15}, {kStep, 16}, {kStep, 18}, {kStep, 19}};
  EXPECT_EQ(script.stops, want);
  EXPECT_EQ(script.shown, lines());  // each stopping line is shown as the program goes on
  EXPECT_EQ(script.halts, 1);
  EXPECT_EQ(st.engine.current_source_line, 0);  // the terminal's window keeps that, not the engine
  EXPECT_NE(output.find("first\nin greet\nstill in greet\nloop 1\n"), std::string::npos);
}

TEST_F(Engine, StepOverRunsTheCallUnseen) {
  script.decide = [](StopReason, int line) {
    return line == 12 ? Command::kStepOver : Command::kStep;
  };
  EXPECT_EQ(run(), 0);
  ASSERT_GE(script.stops.size(), 4u);
  EXPECT_EQ(script.stops[1], Stop(kStep, 12));
  EXPECT_EQ(script.stops[2], Stop(kBypassDone, 13));  // greet's lines 6-8 ran unseen
  EXPECT_EQ(script.stops[3], Stop(kStep, 14));
  EXPECT_EQ(st.engine.bypass_depth, 0);
  // Step over where no call follows stops at the next line.
  script = Script{};
  script.decide = [](StopReason, int) { return Command::kStepOver; };
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(lines(), (std::vector<int>{11, 12, 13, 14, 15, 16, 15, 16, 15, 16, 18, 19}));
}

TEST_F(Engine, StepOverFromInsideACallLetsTheBypassGoOn) {
  // A pause while greet runs under a bypass begun at line 12: step over from there resumes the
  // bypass, shown nowhere, and the next stop is back at line 13.
  script.decide = [this](StopReason reason, int line) {
    if (line == 12) {
      script.pause_at_poll = script.polls + 2;  // the poll at line 7, inside greet
      return Command::kStepOver;
    }
    (void)reason;
    return Command::kStepOver;
  };
  EXPECT_EQ(run(), 0);
  ASSERT_GE(script.stops.size(), 4u);
  EXPECT_EQ(script.stops[2], Stop(kPause, 7));
  EXPECT_EQ(script.stops[3], Stop(kBypassDone, 13));
  EXPECT_EQ(script.shown[2], -1);  // the bypass went on without a line shown
}

TEST_F(Engine, ContinueStopsAtEachBreakPoint) {
  script.decide = [this](StopReason reason, int) {
    if (reason == kEntry) {
      script.engine->add_break_point(16);
      script.engine->add_break_point(7);
    }
    return Command::kContinue;
  };
  EXPECT_EQ(run(), 0);
  const std::vector<Stop> want = {
      {kEntry, 11}, {kBreakPoint, 7}, {kBreakPoint, 16}, {kBreakPoint, 16}, {kBreakPoint, 16}};
  EXPECT_EQ(script.stops, want);
  EXPECT_EQ(script.halts, 1);
}

TEST_F(Engine, BreakPointThenGoOnKeepsStepping) {
  script.decide = [this](StopReason reason, int) {
    if (reason == kEntry) {
      script.engine->add_break_point(15);
      return Command::kContinue;
    }
    return reason == kBreakPoint ? Command::kGoOn : Command::kRunFree;
  };
  EXPECT_EQ(run(), 0);
  // After the break point the run steps again: the next mark stops, and kRunFree there lets
  // it go (a front end that switched debugging off would not be asked again; this one is).
  ASSERT_GE(script.stops.size(), 3u);
  EXPECT_EQ(script.stops[1], Stop(kBreakPoint, 15));
  EXPECT_EQ(script.stops[2], Stop(kStep, 16));
  EXPECT_EQ(script.shown[1], 15);
}

TEST_F(Engine, OneShotLineComesBeforeTheBreakPoints) {
  script.decide = [this](StopReason reason, int) {
    if (reason == kEntry) {
      script.engine->add_break_point(6);
      script.engine->one_shot_stop_line = 16;
    }
    return Command::kContinue;
  };
  EXPECT_EQ(run(), 0);
  // The one-shot line is the only target while it is set; once met, the break points are.
  const std::vector<Stop> want = {{kEntry, 11}, {kBreakPoint, 16}};
  EXPECT_EQ(script.stops, want);
  EXPECT_EQ(st.engine.one_shot_stop_line, -1);
}

TEST_F(Engine, PauseStopsARun) {
  script.decide = [this](StopReason reason, int) {
    if (reason == kEntry) {
      script.pause_at_poll = script.polls + 3;  // the polls at 12, 6 and 7 after the entry
      return Command::kContinue;
    }
    st.settings.debugging = false;  // as a front end that lets the program go does
    return Command::kRunFree;
  };
  EXPECT_EQ(run(), 0);
  ASSERT_EQ(script.stops.size(), 2u);
  EXPECT_EQ(script.stops[1], Stop(kPause, 7));
  EXPECT_EQ(script.halts, 0);  // the halt came with debugging off
}

TEST_F(Engine, AgainLooksAtTheSameMark) {
  int asked = 0;
  script.decide = [&asked](StopReason reason, int line) {
    if (line == 11 && ++asked < 3) return Command::kAgain;
    (void)reason;
    return Command::kRunFree;
  };
  run();
  EXPECT_EQ(asked, 3);
  EXPECT_EQ(script.stops[0], Stop(kEntry, 11));
  EXPECT_EQ(script.stops[1], Stop(kStep, 11));  // the same mark again
}

// Stepping backwards through the run record. steps.pas keeps i in cell 6 (byte 48).
constexpr uint16_t kI = 48;

struct Seen {
  Stop stop;
  int i;
  std::vector<uint8_t> store;
  bool past;
};

class Backwards : public Engine {
 protected:
  std::vector<Seen> seen;

  // Runs recorded, carrying out commands[n] at the n-th stop (stepping after the last).
  void run_with(std::vector<Command> commands) {
    recording = true;
    script.decide = [this, commands](StopReason reason, int line) {
      const Machine& m = st.machine;
      // The cells up to sp: the temporaries above it belong to no line.
      seen.push_back({{reason, line},
                      load16(m, kI),
                      std::vector<uint8_t>(m.mem, m.mem + cell_address(m.sp + 1)),
                      st.engine.in_past()});
      return seen.size() <= commands.size() ? commands[seen.size() - 1] : Command::kStep;
    };
    EXPECT_EQ(run(), 0);
  }
};

// What a run that only steps writes.
const char kPlainOutput[] = "first\nin greet\nstill in greet\nloop 1\nloop 2\nloop 3\nlast\n";

TEST_F(Backwards, StepBackShowsTheStoreAsItWasAndForwardReplaysWithoutOutput) {
  // Stops 0-9 step to line 15 of the second round (i = 2); then back twice, forward twice.
  std::vector<Command> commands(9, Command::kStep);
  commands.insert(commands.end(),
                  {Command::kStepBack, Command::kStepBack, Command::kStep, Command::kStep});
  run_with(commands);
  ASSERT_GE(seen.size(), 14u);
  EXPECT_EQ(seen[9].stop, Stop(kStep, 15));
  EXPECT_EQ(seen[9].i, 2);
  // Back over i := i + 1: i is 1 again, the whole store as it was at that stop.
  EXPECT_EQ(seen[10].stop, Stop(kStep, 16));
  EXPECT_EQ(seen[10].i, 1);
  EXPECT_EQ(seen[10].store, seen[8].store);
  EXPECT_TRUE(seen[10].past);
  EXPECT_EQ(seen[11].stop, Stop(kStep, 15));
  EXPECT_EQ(seen[11].store, seen[7].store);
  // Forward again replays: the same stops, and the present once more.
  EXPECT_EQ(seen[12].store, seen[8].store);
  EXPECT_EQ(seen[13].stop, Stop(kStep, 15));
  EXPECT_EQ(seen[13].store, seen[9].store);
  EXPECT_FALSE(seen[13].past);
  EXPECT_EQ(seen[14].stop, Stop(kStep, 16));
  EXPECT_NE(output.find(kPlainOutput), std::string::npos) << output;  // nothing written twice
}

TEST_F(Backwards, StepBackOverACallAndBackToTheStart) {
  // Stop 5 is line 13, after greet (6, 7, 8) ran.
  std::vector<Command> commands(5, Command::kStep);
  commands.insert(commands.end(), {Command::kStepBackOver, Command::kStepBack, Command::kStepBack,
                                   Command::kStepOver, Command::kStepOver});
  run_with(commands);
  ASSERT_GE(seen.size(), 10u);
  EXPECT_EQ(seen[6].stop, Stop(kStep, 12));  // over greet's lines
  EXPECT_EQ(seen[7].stop, Stop(kStep, 11));
  EXPECT_EQ(seen[8].stop, Stop(kStep, 11)) << "nothing before the first line: it stays";
  EXPECT_EQ(seen[9].stop, Stop(kStep, 12));  // step over, replayed
  EXPECT_EQ(seen[10].stop, Stop(kStep, 13));
  EXPECT_NE(output.find(kPlainOutput), std::string::npos) << output;
}

TEST_F(Backwards, ReverseContinueReturnsToTheHitsBeforeAndContinueToThePresent) {
  recording = true;
  script.decide = [this](StopReason reason, int line) {
    const Machine& m = st.machine;
    seen.push_back({{reason, line}, load16(m, kI), {}, st.engine.in_past()});
    if (reason == kEntry) script.engine->add_break_point(15);
    static const Command order[] = {
        Command::kContinue,        Command::kContinue,        Command::kContinue,
        Command::kReverseContinue, Command::kReverseContinue, Command::kReverseContinue,
        Command::kContinue,        Command::kContinue,        Command::kContinue};
    return seen.size() <= std::size(order) ? order[seen.size() - 1] : Command::kContinue;
  };
  EXPECT_EQ(run(), 0);
  std::vector<std::pair<Stop, int>> got;
  for (const Seen& s : seen) got.push_back({s.stop, s.i});
  const std::vector<std::pair<Stop, int>> want = {
      {{kEntry, 11}, 0},      {{kBreakPoint, 15}, 1},
      {{kBreakPoint, 15}, 2}, {{kBreakPoint, 15}, 3},  // the present
      {{kBreakPoint, 15}, 2}, {{kBreakPoint, 15}, 1},  // back to the hits before
      {{kStep, 11}, 0},                                // none before: the oldest mark
      {{kBreakPoint, 15}, 1}, {{kBreakPoint, 15}, 2},  // forward, replayed
      {{kBreakPoint, 15}, 3}};                         // the present again, then to the end
  EXPECT_EQ(got, want);
  EXPECT_NE(output.find(kPlainOutput), std::string::npos) << output;
}

TEST_F(Backwards, ReverseContinueStopsWhereAWatchedValueChanged) {
  recording = true;
  script.decide = [this](StopReason reason, int line) {
    const Machine& m = st.machine;
    seen.push_back({{reason, line}, load16(m, kI), {}, st.engine.in_past()});
    if (!st.engine.in_past() && line != 18) return Command::kStep;
    if (st.engine.watch_points.empty()) script.engine->add_watch_point(m, "i", kI, 2, 0);
    return seen.size() < 40 ? Command::kReverseContinue : Command::kRunFree;
  };
  run();
  // From line 18 (i = 4) back: the stop after each line that changed i, the last change first.
  std::vector<std::pair<Stop, int>> back;
  for (const Seen& s : seen)
    if (s.past && back.size() < 4) back.push_back({s.stop, s.i});

  const std::vector<std::pair<Stop, int>> want = {{{StopReason::kWatch, 15}, 3},
                                                  {{StopReason::kWatch, 15}, 2},
                                                  {{StopReason::kWatch, 14}, 1},
                                                  {{kStep, 11}, 0}};
  EXPECT_EQ(back, want);
}

TEST_F(Engine, NoFrontEndNoStops) {
  st.reset();
  st.engine.bypass_mode = true;
  st.engine.note_call();
  st.engine.note_call();
  st.engine.note_return();
  EXPECT_EQ(st.engine.bypass_depth, 1);
  st.engine.note_return();
  st.engine.note_return();
  EXPECT_EQ(st.engine.bypass_depth, 0);  // never below 0
  st.engine.line_mark(st.machine, 0);    // nothing attached: returns at once
  st.engine.halted();
}

}  // namespace
}  // namespace zuvu
