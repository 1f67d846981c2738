// The terminal debugger: the entry points that the driver and the interpreter call, and the
// state of its screen (one terminal per process).
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

#include "console/screen.h"
#include "engine/engine.h"
#include "engine/source_lines.h"
#include "machine/machine.h"
#include "runtime/state.h"
#include "symbols/symbols.h"

namespace zuvu {

constexpr int kWindowRows = 16;  // on 25 rows: source window rows 1..16 are screen rows 9..24
constexpr int kMaxWindowRows = kMaxScreenRows;
constexpr int16_t kEmptyRowLine = 32767;  // line number of an empty window row
constexpr uint8_t kNoRowEnd = 255;        // no end recorded: the next drawing blanks to the frame

struct WindowRow {
  int16_t line = kEmptyRowLine;
  long position = 0;  // file position of the line record; 0 for an empty row
};

// The terminal front end's state: what the source window shows.
struct DebugState {
  // The source window; index 0 is unused so that rows are numbered as on the screen.
  WindowRow window[kMaxWindowRows + 1];
  uint8_t row_end_column[kMaxWindowRows + 1];
  int current_row = 1;
  int rows = kWindowRows;  // the rows in use, window_rows() when last drawn
  int current_mark = 0;    // code address of the current line's mark: a new layout refills from it
  State* state = nullptr;  // the run the screen shows, set by open_debugger
  std::FILE* pcode = nullptr;  // the p-code file the source lines are read from
  LineNumberBlock line_block;
  DebugState() {
    for (uint8_t& end : row_end_column) end = kNoRowEnd;
  }
  void reset() { *this = DebugState{}; }
};

DebugState& debug_state();

// Starts the debugger on the terminal for the run of this state, whose p-code file (named
// `name`) is loaded; switches debugging off when there is no terminal or no room.
void open_debugger(State& st, const char* name);
// Draws the whole debugger screen again.
void redraw_debugger();
// After a child program or a shell command: the screen again, the output cursor kept in rows 1-4.
void refresh_debug_screen();
// The terminal debugger as the engine's front end (attached by open_debugger). It shows the run
// of debug_state().state.
FrontEnd& terminal_front_end();

// The source window (window.cpp); rows are window rows 1..16.
bool fill_window(State& st, int k, int r);
void draw_window(bool markers, int r);
void draw_source_row(int i, long position, int marker, bool text);
int find_row(int16_t line);
bool window_out_of_order();
void sort_window();
// The line of the source-line mark being executed (pc - 1) becomes current, or that of the
// mark at code address `mark`.
void make_line_current(State& st, int16_t line, long position);
void make_line_current(State& st, int16_t line, long position, int mark);
void pop_up_window(int a, int b, int w, const char* const* lines,
                   const std::function<void()>& callback);

// The line number at the start of the line record at position, read from the window's file.
int16_t read_line_number(long position);
// The leading decimal number of a text as a signed 16-bit value (its low 16 bits): blanks
// skipped, an optional sign, digits up to the first other character; 0 when there are none.
int16_t leading_number(const char* text);

// The title row that names the keys: `text` in place of its usual text, or that again (null).
void show_key_line(const char* text);
// Fits the window to the rows the layout gives it and draws it (window.cpp).
void lay_out_window();

// What the debug symbols show (inspect.cpp): read from the p-code file as the debugger starts.
void load_program_symbols(int fd);
bool has_symbols();
const Symbols& program_symbols();
// Reads a line on the message line after the prompt: Backspace edits, Enter ends (an empty
// line only when `empty_ok`), Esc gives up.
bool read_text(const char* prompt, std::string& text, bool empty_ok = false);
// The box of the key v (variables), w (watches) or c (call stack).
void inspect(const Machine& m, int key);
// After the whole screen was drawn again: the box that is open, over it.
void redraw_open_box();
// The rows the watch strip takes in the screen's present layout (none on 25 rows).
void fit_watch_strip();
// The watches below the window, when the terminal has rows for them.
void draw_watch_strip(const Machine& m);

// The break-point menu (menu.cpp), which sets at most this many break points (the engine
// takes any number).
constexpr int kMenuBreakPoints = 16;
extern const char* const kMenuLines[];
extern const char* const kNarrowMenuLines[];
extern const char* const kMenuLinesWithSymbols[];
extern const char* const kNarrowMenuLinesWithSymbols[];
extern const char* const kHelpLines[];
extern const char* const kHelpLinesWithSymbols[];
// The two pop-ups, placed for the screen's width: as laid out for 80 columns, or moved left
// (the menu's long line broken) so that they stay whole inside the 40-column frame.
void show_break_point_menu(State& st);
void show_help_window();
void break_point_menu(State& st);

}  // namespace zuvu
