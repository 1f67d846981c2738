// The console layer: the debugger's 25-row screen and its operations, over a Console.
//
// On 25 rows: rows 1-4 are the program output area, 5-7 the title rows, 8 the message line, 9-24
// the source window and 25 the bottom edge. A taller terminal (80 columns or more) gives the
// output area and the source window its extra rows; the order of the regions stays. Columns and
// rows are 1-based.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "console/console.h"

namespace zuvu {

// Code page 437 characters the debugger draws with.
constexpr int kFrame = 177;      // medium shade
constexpr int kFullBlock = 219;  // bottom edge of a pop-up
constexpr int kLowerHalf = 220;  // top edge of a pop-up
constexpr int kLeftHalf = 221;   // left edge of a pop-up
constexpr int kRightHalf = 222;  // right edge of a pop-up
constexpr int kMarker = 254;     // current-line marker
constexpr int kBlank = ' ';
constexpr int kScreenRows = 25;  // the least, and the layout on a 40-column screen
constexpr int kOutputRows = 4;   // the program output area on 25 rows
constexpr int kMaxScreenRows = 200;
constexpr int kMaxLastColumn = 250;  // row end columns are kept in a byte

// Positions the console layer keeps for the whole run (1-based), and the screen's layout.
struct ScreenState {
  int last_column = 79;
  int rows = kScreenRows;                 // the screen's height in use
  int output_rows = kOutputRows;          // rows 1..output_rows: the program output area
  int strip_rows = 0;                     // rows below the source window kept by the debugger
  int output_column = 1, output_row = 1;  // where the program's console output goes on
  int write_column = 1, write_row = 1;    // where put_chars writes next
  void reset() { *this = ScreenState{}; }
};

ScreenState& screen_state();

// The layout's rows: the message line, the source window's first screen row and its row count.
inline int message_row() {
  return screen_state().output_rows + 4;
}
inline int window_top() {
  return screen_state().output_rows + 5;
}
inline int window_rows() {
  const ScreenState& s = screen_state();
  return s.rows - s.output_rows - 5 - s.strip_rows;
}

// Opens the controlling terminal as the console unless one is attached already. False, after
// one line on standard error, when there is none.
bool attach_terminal();
bool console_attached();

// Sets the layout from the screen's size; false when the screen is smaller than 40 x 25.
bool detect_screen();
void read_cursor(int& column, int& row);
void set_cursor(int column, int row);
void put_chars(int c, int n);
void put_text(const char* text);
// Whether the screen can show UTF-8 text, and one character of it taking 1 or 2 columns at the
// window write position (the caller keeps it inside the frame).
bool screen_shows_utf8();
void put_utf8(const char* bytes, int length, int columns);
// Like put_chars and put_text, but text that would pass column limit (at most last column) is
// cut there instead of wrapping to column 1, and the write column stops just past the limit.
// Used where the boxes, titles and messages laid out for 80 columns meet a narrower screen.
void put_clipped(int c, int n, int limit);
void put_text_clipped(const char* text, int limit);
void scroll_output_area();
void clear_screen();
void pause_seconds(int n);
void discard_typeahead();
bool key_waiting();
int read_key();
int read_key_echo();
// Like read_key_echo, but keys already typed are kept: every key of a burst (a paste, a fast
// typist, a slow link) is taken in order.
int read_next_key_echo();
void wait_any_key();

// The keys of the scrollable pop-ups: a byte, or one of these for the cursor keys' sequences.
enum NavigationKey {
  kKeyUp = 256,
  kKeyDown,
  kKeyPageUp,
  kKeyPageDown,
  kKeyHome,
  kKeyEnd,
  kKeyEscape = 27,
};
// Waits for a key (type-ahead kept) and reads a cursor key's whole escape sequence as one key;
// an unknown sequence is dropped and Esc alone is kKeyEscape.
int read_navigation_key();
// True once the terminal has gone: loops that read keys until a particular one must end.
bool keyboard_lost();
void clear_message_line(int row, int count);
// The text at typed_index (a key the user typed, a name from the command line) is drawn byte
// by byte as its glyph, so that no control byte in it moves the drawing.
void show_message(int count, std::initializer_list<const char*> texts, int typed_index = -1);
void ring_bell();

// The debugger hands control back to the program, choosing how the keyboard behaves meanwhile.
void resume_program(ProgramInput input);
// Around a standard procedure that may read the program's Input: the terminal has the user's
// own modes (line editing, echo, end of file) for it, in every debugger mode.
void program_reads_input(bool reading);
// A safe point: carries out what suspend/continue and resize signals left to do.
void service_console();
// What service_console calls to draw the whole debugger screen again.
void set_redraw_hook(void (*redraw)());

// Around a shell command or a child program: the terminal in its normal modes with the whole
// screen as scroll region, and back to the debugger's modes afterwards.
void hand_terminal_to_child();
void take_terminal_back();

// The descriptor of the terminal the debugger draws on, -1 without one (no console, or a test's).
int console_terminal_fd();

// Puts the terminal back in the modes it had before the debugger; harmless when repeated.
void restore_terminal();

}  // namespace zuvu
