// The per-line hook: stepping, bypassing calls, runs to break points, and the command keys.
#include "debugger/debugger.h"

#include <cstdio>

#include "console/screen.h"
#include "process/settings.h"
#include "process/stop.h"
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
    "`c' the call stack.",
    " ",
    "Press any key to clear screen.",
    "",
};

namespace {

int lower(int c) {
  return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
}

// Back to the program: while a run or a bypass goes on a single key must reach us at once.
void resume(const DebugEngine& d) {
  resume_program(d.run_to_break_point || d.bypass_mode ? ProgramInput::kWatchKeys
                                                       : ProgramInput::kNormal);
}

// The boxes stand at the right-hand side of the frame: laid out for 80 columns, moved right on a
// wider screen.
const char* const* help_lines() {
  return has_symbols() ? kHelpLinesWithSymbols : kHelpLines;
}

int pop_up_left(int on_80_columns) {
  const int last = screen_state().last_column;
  return last > 79 ? on_80_columns + last - 79 : on_80_columns;
}

}  // namespace

void line_hook(State& st, int16_t q) {
  const Machine& m = st.machine;
  Settings& settings_now = st.settings;
  // Without a console (a machine run by a test) there is no one to ask for keys.
  if (!settings_now.debugging || !console_attached()) return;
  DebugEngine& d = st.engine;
  ScreenState& s = screen_state();
  service_console();
  for (;;) {  // each pass starts over at this same line, nothing executed in between
    const int column = s.output_column, row = s.output_row;
    bool command = key_waiting() || !(d.run_to_break_point || d.bypass_depth != 0);
    // A bypassed call runs on; nothing was drawn, so the cursor is still the program's.
    if (!command && d.bypass_depth != 0) return;
    if (command) {
      d.run_to_break_point = false;
      // The watches as they stand now, while the debugger waits.
      if (s.strip_rows != 0) {
        draw_watch_strip(m);
        set_cursor(column, row);
      }
      // read_key drops type-ahead: a key that interrupted a run is not taken as the command.
      int key = lower(read_key());
      if (key == 's') {
        d.bypass_depth = 0;
        d.bypass_mode = false;
      } else if (key == 'b') {
        d.bypass_mode = true;
        if (d.bypass_depth != 0) {
          set_cursor(column, row);
          resume(d);
          return;
        }
      } else if (key == 'f') {
        show_break_point_menu(st);
        if (!settings_now.debugging) clear_screen();
        set_cursor(column, row);
        if (!settings_now.debugging) {
          restore_terminal();
          return;
        }
        if (d.run_to_break_point) {
          resume(d);
          return;
        }
        continue;
      } else if (key == 'o') {
        pause_seconds(1);
        os_command(st, "");
        redraw_debugger();
        set_cursor(column, row);
        continue;
      } else if (key == 'x') {
        pause_seconds(1);
        clear_screen();
        stop_process(5);
      } else if ((key == 'v' || key == 'w' || key == 'c') && has_symbols()) {
        inspect(m, key);
        set_cursor(column, row);
        continue;
      } else {
        show_help_window();
        set_cursor(column, row);
        continue;
      }
    }

    long position = line_record_position(m, m.pc - 1, q);
    int16_t line = read_line_number(position);
    if (d.run_to_break_point) {
      bool stop;
      if (d.one_shot_stop_line >= 0) {
        stop = d.one_shot_stop_line == line;
        if (stop) d.one_shot_stop_line = -1;
      } else {
        stop = d.is_break_point(line);
      }
      if (!stop) return;  // the run goes on; nothing drawn
      d.run_to_break_point = false;
      ring_bell();
    }
    make_line_current(st, line, position);
    set_cursor(column, row);
    resume(d);
    return;
  }
}

namespace {

// What the run-time services tell the terminal debugger: keep its screen in order.
struct TerminalFrontEnd final : FrontEnd {
  void screen_disturbed() override { refresh_debug_screen(); }
  void console_used() override {
    // The console writes to the terminal directly: what Output holds must be out before it.
    std::fflush(stdout);
    scroll_output_area();
  }
  void input_begins() override { program_reads_input(true); }
  void input_ends() override { program_reads_input(false); }
  // The report writes from row 1; the program's output goes on where it stood.
  void report_begins() override { set_cursor(1, 1); }
  void report_ends() override {
    std::fflush(stdout);
    set_cursor(screen_state().output_column, screen_state().output_row);
  }
};

}  // namespace

FrontEnd& terminal_front_end() {
  static TerminalFrontEnd instance;
  return instance;
}

void show_break_point_menu(State& st) {
  if (screen_state().last_column >= 79) {
    pop_up_window(pop_up_left(37), window_top(), 41, kMenuLines, [&] { break_point_menu(st); });
  } else {
    pop_up_window(2, 9, 36, kNarrowMenuLines, [&] { break_point_menu(st); });  // columns 2-38
  }
}

void show_help_window() {
  if (screen_state().last_column >= 79) {
    pop_up_window(pop_up_left(44), window_top(), 34, help_lines(), wait_any_key);
  } else {
    pop_up_window(4, 9, 34, help_lines(), wait_any_key);  // columns 4-38
  }
}

void halt_screen() {
  pause_seconds(2);
  clear_screen();
}

}  // namespace zuvu
