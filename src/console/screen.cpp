// The console operations, written once over the Console primitives.
#include "console/screen.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace zuvu {

namespace {

// Stands in while no console is attached (debugging off): positions are still kept, nothing
// is shown and no key is ever waited for.
struct NullConsole final : Console {
  int column = 1, row = 1;
  void size(int& columns, int& rows) override { columns = 80, rows = 25; }
  void move_cursor(int c, int r) override { column = c, row = r; }
  void cursor(int& c, int& r) override { c = column, r = row; }
  void write_cells(int, int, uint8_t, int) override {}
  void echo(uint8_t) override { ++column; }
  void scroll_output_rows() override {}
  void clear() override { column = row = 1; }
  void bell() override {}
  bool key_waiting() override { return false; }
  int wait_key() override { return 'x'; }
  void discard_typeahead() override {}
  void pause(int) override {}
};

struct ConsoleSlot {
  Console* active = nullptr;
  NullConsole none;
  void (*redraw)() = nullptr;
};

ConsoleSlot& slot() {
  static ConsoleSlot instance;
  return instance;
}

Console& con() {
  ConsoleSlot& s = slot();
  return s.active ? *s.active : s.none;
}

// The common part of put_chars and put_clipped for a character other than tab and line feed.
void write_run(int c, int n, int limit, bool wrap) {
  ScreenState& s = screen_state();
  int room = limit - s.write_column + 1;
  int shown = std::min(n, room);
  if (shown > 0 && s.write_column >= 1) {
    con().write_cells(s.write_column, s.write_row, static_cast<uint8_t>(c), shown);
  }
  if (wrap) {
    s.write_column += std::max(shown, 0);
    if (s.write_column > s.last_column) s.write_column = 1;
  } else {
    // Cut text leaves the column just past the limit, so what follows lines up there.
    s.write_column = std::max(s.write_column, std::min(s.write_column + n, limit + 1));
  }
}

void line_feeds(int n) {
  ScreenState& s = screen_state();
  for (int i = 0; i < n; ++i) {
    int blanks = s.last_column - s.write_column;
    if (blanks > 0) con().write_cells(s.write_column, s.write_row, kBlank, blanks);
    s.write_column = 1;
    s.write_row += 1;
    if (s.write_row > s.rows) s.write_row = 1;
  }
}

}  // namespace

Console* active_console() {
  return slot().active;
}
void use_console(Console* console) {
  slot().active = console;
}
bool console_attached() {
  return slot().active != nullptr;
}
void set_redraw_hook(void (*redraw)()) {
  slot().redraw = redraw;
}

ScreenState& screen_state() {
  static ScreenState instance;
  return instance;
}

bool detect_screen() {
  int columns = 0, rows = 0;
  con().size(columns, rows);
  ScreenState& s = screen_state();
  // 80 x 25 and the 40-column screen keep their layout; a larger terminal is used whole. The
  // source window takes the first five extra rows, the program's output a third of the rest.
  s.last_column = columns > 80 ? std::min(columns - 1, kMaxLastColumn) : columns >= 80 ? 79 : 39;
  s.rows = columns >= 80 ? std::clamp(rows, kScreenRows, kMaxScreenRows) : kScreenRows;
  s.output_rows = kOutputRows + std::max(0, s.rows - kScreenRows - 5) / 3;
  con().set_output_rows(s.output_rows);
  return columns >= 40 && rows >= kScreenRows;
}

void read_cursor(int& column, int& row) {
  con().cursor(column, row);
}

void set_cursor(int column, int row) {
  ScreenState& s = screen_state();
  con().move_cursor(column, row);
  if (row <= s.output_rows) {
    s.output_column = column;
    s.output_row = row;
    // The cursor goes back to the program: what was drawn must be on the screen first.
    con().flush();
  } else {
    s.write_column = column;
    s.write_row = row;
  }
}

void put_chars(int c, int n) {
  if (n < 1) return;
  ScreenState& s = screen_state();
  c &= 0xff;
  if (c == '\t') {
    c = kBlank;
    n *= 8;
  }
  if (c == '\n') {
    line_feeds(n);
  } else {
    write_run(c, n, s.last_column, true);
  }
  if (s.write_row > s.rows) s.write_row = 1;
}

void put_text(const char* text) {
  for (const char* p = text; *p != '\0'; ++p) put_chars(static_cast<unsigned char>(*p), 1);
}

bool screen_shows_utf8() {
  return console_attached() && con().shows_utf8();
}

void put_utf8(const char* bytes, int length, int columns) {
  ScreenState& s = screen_state();
  if (s.write_column + columns - 1 > s.last_column) return;
  con().write_utf8(s.write_column, s.write_row, bytes, length, columns);
  s.write_column += columns;
  if (s.write_column > s.last_column) s.write_column = 1;
}

void put_clipped(int c, int n, int limit) {
  if (n < 1) return;
  c &= 0xff;
  if (c == '\n') {
    put_chars(c, n);
    return;
  }
  if (c == '\t') {
    c = kBlank;
    n *= 8;
  }
  write_run(c, n, std::min(limit, screen_state().last_column), false);
}

void put_text_clipped(const char* text, int limit) {
  for (const char* p = text; *p != '\0'; ++p) put_clipped(static_cast<unsigned char>(*p), 1, limit);
}

void scroll_output_area() {
  service_console();
  ScreenState& s = screen_state();
  int column = 1, row = 1;
  read_cursor(column, row);
  s.output_column = column;
  s.output_row = row;
  if (row < s.output_rows) return;
  con().scroll_output_rows();
  set_cursor(column, row - 1);
}

void clear_screen() {
  if (console_attached()) {
    con().clear();
    con().flush();
    return;
  }
  // Without the debugger's console, only a terminal on standard output is cleared.
  std::fflush(stdout);
  if (isatty(STDOUT_FILENO)) {
    static const char kClear[] = "\033[H\033[2J";
    ssize_t ignored = write(STDOUT_FILENO, kClear, sizeof kClear - 1);
    (void)ignored;
  }
}

void pause_seconds(int n) {
  con().pause(n);
}
void discard_typeahead() {
  con().discard_typeahead();
}
bool key_waiting() {
  return con().key_waiting();
}

int read_key() {
  discard_typeahead();
  return con().wait_key() & 0xff;
}

int read_key_echo() {
  int c = read_key();
  if (c != '\r') con().echo(static_cast<uint8_t>(c));
  return c;
}

int read_next_key_echo() {
  int c = con().wait_key() & 0xff;
  if (c != '\r') con().echo(static_cast<uint8_t>(c));
  return c;
}

int read_navigation_key() {
  int c = con().wait_key() & 0xff;
  if (c != kKeyEscape) return c;
  // The rest of a sequence comes with its Esc; a lone Esc has nothing behind it.
  constexpr int kSequenceMs = 40;
  if (!con().key_within(kSequenceMs)) return kKeyEscape;
  int intro = con().wait_key() & 0xff;
  if (intro != '[' && intro != 'O') return kKeyEscape;
  int number = 0;
  for (int i = 0; i < 8 && con().key_within(kSequenceMs); ++i) {
    int k = con().wait_key() & 0xff;
    if (k >= '0' && k <= '9') {
      number = number * 10 + (k - '0');
      continue;
    }
    if (k == ';') continue;
    switch (k) {
      case 'A': return kKeyUp;
      case 'B': return kKeyDown;
      case 'H': return kKeyHome;
      case 'F': return kKeyEnd;
      case '~':
        return number == 5                  ? kKeyPageUp
               : number == 6                ? kKeyPageDown
               : number == 1 || number == 7 ? kKeyHome
               : number == 4 || number == 8 ? kKeyEnd
                                            : 0;
      default: return 0;  // another key's sequence: ignored
    }
  }
  return 0;
}

bool keyboard_lost() {
  return console_attached() && con().lost();
}

void wait_any_key() {
  (void)read_key();
}

void clear_message_line(int row, int count) {
  set_cursor(3, row);
  put_chars(kBlank, count);
  discard_typeahead();
  set_cursor(3, row);
}

void show_message(int count, std::initializer_list<const char*> texts, int typed_index) {
  ScreenState& s = screen_state();
  clear_message_line(message_row(), count);
  // Long texts (a long file name) stop short of the frame instead of wrapping over it.
  int index = 0;
  for (const char* text : texts) {
    if (index++ != typed_index) {
      put_text_clipped(text, s.last_column - 1);
      continue;
    }
    for (const char* p = text; *p != '\0'; ++p) {
      write_run(static_cast<unsigned char>(*p), 1, s.last_column - 1, false);
    }
  }
  set_cursor(s.write_column, s.write_row);
}

void ring_bell() {
  con().bell();
}

void resume_program(ProgramInput input) {
  con().flush();
  con().resume_program(input);
}

void program_reads_input(bool reading) {
  if (console_attached()) con().program_reads(reading);
}

void service_console() {
  if (console_attached() && con().service() && slot().redraw) slot().redraw();
}

void hand_terminal_to_child() {
  if (console_attached()) con().hand_to_child();
}

void take_terminal_back() {
  if (console_attached()) con().take_back();
}

int console_terminal_fd() {
  return console_attached() ? con().terminal_fd() : -1;
}

void restore_terminal() {
  if (console_attached()) con().restore();
}

}  // namespace zuvu
