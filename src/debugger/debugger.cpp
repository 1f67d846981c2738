// The terminal debugger as the engine's front end: the command keys at a stop, the marker as
// the program goes on, and the pop-ups of the keys f and h.
#include "debugger/debugger.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>

#include "console/screen.h"
#include "host/recording.h"
#include "process/settings.h"
#include "process/stop.h"
#include "runtime/error_cause.h"
#include "runtime/os_command.h"

namespace zuvu {

const char* const kHelpLines[] = {
    "Press `o' to execute operating",
    "system commands;  `s' to step;",
    "`b' to  bypass  procedure  and",
    "function  calls;  `x' to exit;",
    "`f'  to run full speed or set/",
    "reset break points.",
    " ",
    "Press any key to clear screen.",
    "",
};

// With debug symbols the help names the keys that show them.
const char* const kHelpLinesWithSymbols[] = {
    "Press `o' to execute operating",
    "system commands;  `s' to step;",
    "`b' to  bypass  procedure  and",
    "function  calls;  `x' to exit;",
    "`f'  to run full speed or set/",
    "reset break points.",
    "`v' variables; `w' watches;",
    "`c' calls; `e' stop at errors.",
    " ",
    "Press any key to clear screen.",
    "",
};

namespace {

int lower(int c) {
  return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
}

// The boxes stand at the right-hand side of the frame: laid out for 80 columns, moved right on a
// wider screen.
const char* const* help_lines() {
  if (!has_symbols()) return kHelpLines;
  const State* st = debug_state().state;
  if (st == nullptr || st->engine.record == nullptr) return kHelpLinesWithSymbols;
  // A recorded run names its keys for going back in the blank line.
  static const char* recorded[std::size(kHelpLinesWithSymbols)];
  std::copy(std::begin(kHelpLinesWithSymbols), std::end(kHelpLinesWithSymbols), recorded);
  recorded[8] = "`p' `u' `r' step back in time.";
  return recorded;
}

// The texts of the 80-column screen, or shorter ones for the 40-column message line.
const char* fit(const char* wide, const char* narrow) {
  return screen_state().last_column >= 79 ? wide : narrow;
}

int pop_up_left(int on_80_columns) {
  const int last = screen_state().last_column;
  return last > 79 ? on_80_columns + last - 79 : on_80_columns;
}

// The terminal debugger as the engine's front end. Its stepping shows the line that ran last:
// at a stop it waits for a key with the previous line marked, and marks the stopping line as
// the program goes on to run it.
struct TerminalFrontEnd final : FrontEnd {
  int column = 1, row = 1;  // the program's output cursor when the engine began to look

  State& state() { return *debug_state().state; }

  void safe_point() override { service_console(); }
  // In a run to break points the other marks go at full speed; a key typed stops the run.
  bool only_some_marks_stop() override { return !pause_requested(); }
  int interrupt_fd() override { return console_terminal_fd(); }

  bool pause_requested() override {
    const ScreenState& s = screen_state();
    column = s.output_column;
    row = s.output_row;
    return key_waiting();
  }

  Command stopped(StopReason reason, SourceLine) override {
    if (reason == StopReason::kBreakPoint) {
      ring_bell();
      return Command::kGoOn;
    }
    State& st = state();
    const bool changes = reason == StopReason::kWatch;
    if (changes) show_changes(st);
    // The watches as they stand now, while the debugger waits.
    if (screen_state().strip_rows != 0) {
      draw_watch_strip(st.machine);
      set_cursor(column, row);
    }
    // read_key drops type-ahead: a key that interrupted a run is not taken as the command.
    int key = lower(read_key());
    if (changes) clear_message_line(message_row(), screen_state().last_column - 5);
    switch (key) {
      case 's': return Command::kStep;
      case 'b': return Command::kStepOver;
      case 'f':
        show_break_point_menu(st);
        if (!st.settings.debugging) {
          clear_screen();
          set_cursor(column, row);
          restore_terminal();
          if (!st.engine.in_past()) end_recording(st);  // else once the present is back
          return Command::kRunFree;
        }
        if (st.engine.run_to_break_point) return Command::kContinue;
        set_cursor(column, row);
        return Command::kAgain;
      case 'o':
        pause_seconds(1);
        os_command(st, "");
        redraw_debugger();
        set_cursor(column, row);
        return Command::kAgain;
      case 'x':
        pause_seconds(1);
        clear_screen();
        stop_process(5);
      case 'e':
        if (has_symbols()) {
          DebugEngine& e = st.engine;
          e.stop_on_errors = !e.stop_on_errors;
          show_message(screen_state().last_column - 5,
                       {e.stop_on_errors ? fit("The run will stop at every run-time error.",
                                               "Stops at every error.")
                                         : fit("The run stops only at the error that ends it.",
                                               "Stops at the last error.")});
          pause_seconds(1);
          clear_message_line(message_row(), screen_state().last_column - 5);
          set_cursor(column, row);
          return Command::kAgain;
        }
        show_help_window();
        set_cursor(column, row);
        return Command::kAgain;
      // Back through the run record: a line, over a call, to the last hit.
      case 'p':
      case 'u':
      case 'r':
        if (has_symbols() && st.engine.record != nullptr) {
          return key == 'p'   ? Command::kStepBack
                 : key == 'u' ? Command::kStepBackOver
                              : Command::kReverseContinue;
        }
        show_help_window();
        set_cursor(column, row);
        return Command::kAgain;
      case 'v':
      case 'w':
      case 'c':
        if (has_symbols()) {
          inspect(st.machine, key);
          set_cursor(column, row);
          return Command::kAgain;
        }
        [[fallthrough]];
      default:
        show_help_window();
        set_cursor(column, row);
        return Command::kAgain;
    }
  }

  // A watch that stops on change: the line that changed it marked (it ran last), the bell, and
  // the old and new value on the message line while the debugger waits.
  void show_changes(State& st) {
    std::string text;
    for (const WatchHit& h : st.engine.watch_hits) {
      make_line_current(st, h.line, h.position);
      if (!text.empty()) text += "; ";
      text += h.name + " changed from " + h.old_text + " to " + h.new_text;
    }
    ring_bell();
    show_message(screen_state().last_column - 5, {text.c_str()});
  }

  void resumed(std::optional<SourceLine> shown) override {
    State& st = state();
    if (shown) make_line_current(st, shown->line, shown->position);
    set_cursor(column, row);
    // While a run or a bypass goes on, a single key must reach the debugger at once.
    const DebugEngine& e = st.engine;
    resume_program(e.run_to_break_point || e.bypass_mode ? ProgramInput::kWatchKeys
                                                         : ProgramInput::kNormal);
  }

  void halted() override {
    pause_seconds(2);
    clear_screen();
  }

  // Gone back (or forward again) through the record: the marker on the line that ran last
  // before the mark reached, as stepping shows it, and a word where the past cannot be whole.
  void travelled(const Travel& t) override {
    State& st = state();
    if (t.ran_last)
      make_line_current(st, t.ran_last->line, t.ran_last->position, t.ran_last_mark);
    else
      make_line_current(st, t.at.line, t.at.position, st.machine.pc - 1);
    const char* text = nullptr;
    if (t.files_not_rewound)
      text = fit("Back past a file operation: the files are not rewound.", "Files not rewound.");
    else if (t.oldest)
      text = fit("The oldest line recorded: nothing before it.", "The oldest line.");
    if (text != nullptr) {
      show_message(screen_state().last_column - 5, {text});
      pause_seconds(1);
      clear_message_line(message_row(), screen_state().last_column - 5);
    }
    if (!t.past && !st.settings.debugging) end_recording(st);
    set_cursor(column, row);
  }

  // What the run-time services tell the terminal debugger: keep its screen in order.
  void screen_disturbed() override { refresh_debug_screen(); }
  void console_used() override {
    // The console writes to the terminal directly: what Output holds must be out before it.
    std::fflush(stdout);
    scroll_output_area();
  }
  void input_begins() override { program_reads_input(true); }
  void input_ends() override { program_reads_input(false); }
  // The report writes from row 1; the program's output goes on where it stood.
  void report_begins(const char*) override { set_cursor(1, 1); }
  void report_ends() override {
    std::fflush(stdout);
    set_cursor(screen_state().output_column, screen_state().output_row);
  }

  // With debug symbols the run stops at the error, the marker on the failing line and the
  // report above the window, so that the values that caused it can be looked at. A file
  // without them ends at once, as it always did.
  void error_stopped(const char* message, bool last) override {
    if (!has_symbols()) return;
    std::fflush(stdout);
    State& st = state();
    const Machine& m = st.machine;
    column = screen_state().output_column;
    row = screen_state().output_row;
    if (int mark = mark_at_or_before(m, m.pc - 1); mark >= 0) {
      long position = line_record_position(m, mark, m.code[mark].q);
      make_line_current(st, read_line_number(position), position, mark);
    }
    if (screen_state().strip_rows != 0) draw_watch_strip(m);
    // The keys on the title row, the cause (as standard error would name it) on the message line.
    show_key_line(last ? fit("Run-time error: `v', `w', `c' look; `x' or Enter ends the run.",
                             "Error: `x' or Enter ends.")
                       : fit("Run-time error: `v', `w', `c' look; Enter goes on; `x' leaves.",
                             "Error: Enter goes on."));
    const std::string cause = describe_run_time_error(st, program_symbols(), message).text;
    const int count = screen_state().last_column - 5;
    for (bool waiting = true; waiting;) {
      show_message(count, {cause.c_str()}, 0);
      int key = lower(read_key());
      switch (key) {
        case 'v':
        case 'w':
        case 'c': inspect(m, key); break;
        case '\r':
        case '\n': waiting = false; break;
        case 'x':
          if (last) return;  // the run ends with the error's status
          pause_seconds(1);
          clear_screen();
          stop_process(5);
        default: show_help_window(); break;
      }
    }
    clear_message_line(message_row(), count);
    show_key_line(nullptr);
    set_cursor(column, row);
    const DebugEngine& e = st.engine;
    resume_program(e.run_to_break_point || e.bypass_mode ? ProgramInput::kWatchKeys
                                                         : ProgramInput::kNormal);
  }
};

}  // namespace

FrontEnd& terminal_front_end() {
  static TerminalFrontEnd instance;
  return instance;
}

void show_break_point_menu(State& st) {
  if (screen_state().last_column >= 79) {
    pop_up_window(pop_up_left(37), window_top(), 41,
                  has_symbols() ? kMenuLinesWithSymbols : kMenuLines,
                  [&] { break_point_menu(st); });
  } else {
    pop_up_window(2, 9, 36, has_symbols() ? kNarrowMenuLinesWithSymbols : kNarrowMenuLines,
                  [&] { break_point_menu(st); });  // columns 2-38
  }
}

void show_help_window() {
  if (screen_state().last_column >= 79) {
    pop_up_window(pop_up_left(44), window_top(), 34, help_lines(), wait_any_key);
  } else {
    pop_up_window(4, 9, 34, help_lines(), wait_any_key);  // columns 4-38
  }
}

}  // namespace zuvu
