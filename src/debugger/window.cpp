// The debugger's screen: frame, source window fed from the p-code file's line records, and the
// pop-up windows.
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <functional>
#include <iterator>

#include "console/screen.h"
#include "debugger/debugger.h"
#include "debugger/source_file.h"
#include "machine/opcodes.h"
#include "process/settings.h"
#include "process/stop.h"

namespace zuvu {

namespace {

constexpr const char* kTitles[3] = {
    "Zuvu Pascal Source-Level Debugger",
    "Press `s' to step; `b' to bypass calls; `h' to see the help window.",
    "Pascal Source Program Window:",
};

int lower(int c) {
  return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
}

// After a resize or a suspend: the whole screen again, the positions as they were.
void redraw_after_signal() {
  ScreenState saved = screen_state();
  clear_screen();
  redraw_debugger();
  ScreenState& s = screen_state();
  s.write_column = saved.write_column;
  s.write_row = saved.write_row;
  // A smaller output area keeps the program's cursor inside it.
  set_cursor(saved.output_column, std::min(saved.output_row, s.output_rows));
}

}  // namespace

DebugState& debug_state() {
  static DebugState instance;
  return instance;
}

int16_t leading_number(const char* text) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
  while (std::isspace(*p)) ++p;
  bool negative = *p == '-';
  if (*p == '-' || *p == '+') ++p;
  uint32_t value = 0;
  for (; *p >= '0' && *p <= '9'; ++p) value = (value * 10 + (*p - '0')) & 0xffff;
  if (negative) value = (0u - value) & 0xffff;
  return static_cast<int16_t>(value);
}

int16_t read_line_number(long position) {
  DebugState& d = debug_state();
  return read_line_number(d.pcode, d.line_block, position);
}

bool fill_window(State& st, int k, int r) {
  const Machine& m = st.machine;
  DebugState& d = debug_state();
  const int first = r;
  int16_t last_line = st.engine.current_source_line;
  while (r <= d.rows) {
    while (k < m.code_size && m.code[k].op != Op::rem) ++k;
    if (k >= m.code_size) {
      if (r == 1) return false;
      break;
    }
    long position = line_record_position(m, k, m.code[k].q);
    last_line = read_line_number(position);
    d.window[r] = {last_line, position};
    d.row_end_column[r] = kNoRowEnd;
    ++r;
    ++k;
  }
  d.current_row = first;
  st.engine.current_source_line = last_line;
  for (; r <= d.rows; ++r) {
    d.window[r] = WindowRow{};
    d.row_end_column[r] = kNoRowEnd;
  }
  draw_window(true, first);
  return true;
}

void draw_window(bool markers, int r) {
  DebugState& d = debug_state();
  ScreenState& s = screen_state();
  const int base = window_top() - 1;
  for (int i = r; i <= d.rows; ++i) {
    set_cursor(1, i + base);
    put_chars(kFrame, 1);
    d.row_end_column[i] = kNoRowEnd;
    if (d.window[i].position != 0) {
      draw_source_row(i, d.window[i].position, markers && i == d.current_row ? kMarker : kBlank,
                      true);
    } else {
      put_chars(kBlank, s.last_column - 2);
      put_chars(kFrame, 1);
    }
  }
  set_cursor(1, base + d.rows + 1);
  put_chars(kFrame, s.last_column);
}

namespace {

constexpr size_t kMostRowBytes = 4096;  // more than any row can show, tabs and UTF-8 included

// A row's text up to its line end: the line record in the p-code file, or with the whole
// source the line of the file after its number, as the compiler writes a line record.
std::string row_bytes(int i, long position) {
  std::string text;
  if (source_file().loaded) {
    char number[16];
    int line = debug_state().window[i].line;
    std::snprintf(number, sizeof number, "%4d : ", line);
    text = number;
    std::string_view rest = source_line_text(line);
    text.append(rest.substr(0, kMostRowBytes));
    return text;
  }
  std::FILE* file = debug_state().pcode;
  if (file == nullptr || position <= 0 || std::fseek(file, position, SEEK_SET) != 0) return text;
  for (;;) {
    int c = std::getc(file);
    if (c == EOF || c == '\n') break;
    if (c == '\r') {
      // CR LF line ends: the carriage return is not part of the text.
      int next = std::getc(file);
      if (next == '\n' || next == EOF) break;
      std::ungetc(next, file);
    }
    text += static_cast<char>(c);
    if (text.size() >= kMostRowBytes) break;
  }
  return text;
}

// A tab is eight blanks, cut at the frame rather than wrapping over it.
void put_row_byte(int c) {
  ScreenState& s = screen_state();
  if (c == '\t') {
    put_chars(kBlank, std::min(8, s.last_column - s.write_column));
  } else {
    put_chars(c, 1);
  }
}

// Text that is valid UTF-8 is drawn as its characters on a screen that shows them: one column
// each, two for the wide ones; anything that is not meant to be seen shows as '?'. Otherwise
// (and always on other screens) each byte is its code page glyph, as ever. A p-code file
// without debug symbols is drawn as it always was.
void put_row_text(const std::string& text) {
  ScreenState& s = screen_state();
  bool decode = false;
  if (screen_shows_utf8() && has_symbols()) {
    for (unsigned char c : text) decode = decode || c >= 0x80;
    decode = decode && valid_utf8(text);
  }
  for (size_t i = 0; i < text.size() && s.write_column < s.last_column;) {
    unsigned char c = text[i];
    if (!decode || c < 0x80) {
      put_row_byte(c);
      ++i;
      continue;
    }
    int length = (c & 0xe0) == 0xc0 ? 2 : (c & 0xf0) == 0xe0 ? 3 : 4;
    if (i + length > text.size()) break;
    char32_t cp = length == 2 ? (c & 0x1f) : length == 3 ? (c & 0x0f) : (c & 0x07);
    for (int k = 1; k < length; ++k)
      cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3f);
    int columns = code_point_columns(cp);
    if (columns == 0) {
      put_chars('?', 1);
    } else if (s.write_column + columns > s.last_column) {
      break;  // a wide character that would reach the frame
    } else {
      put_utf8(text.data() + i, length, columns);
    }
    i += length;
  }
}

}  // namespace

void draw_source_row(int i, long position, int marker, bool text) {
  DebugState& d = debug_state();
  ScreenState& s = screen_state();
  set_cursor(2, i + window_top() - 1);
  put_chars(marker, 1);
  if (!text) return;
  put_row_text(row_bytes(i, position));
  int old = d.row_end_column[i];
  d.row_end_column[i] = static_cast<uint8_t>(s.write_column);
  if (old == kNoRowEnd || i == d.rows) {
    put_chars(kBlank, s.last_column - s.write_column);
    put_chars(kFrame, 1);
  } else if (s.write_column < old) {
    put_chars(kBlank, old - s.write_column);
  }
}

int find_row(int16_t line) {
  DebugState& d = debug_state();
  for (int i = 1; i <= d.rows; ++i) {
    if (d.window[i].line == line) return i;
  }
  return 0;
}

bool window_out_of_order() {
  DebugState& d = debug_state();
  for (int i = 1; i < d.rows; ++i) {
    if (static_cast<uint16_t>(d.window[i].line) > static_cast<uint16_t>(d.window[i + 1].line)) {
      return true;
    }
  }
  return false;
}

void sort_window() {
  DebugState& d = debug_state();
  std::stable_sort(d.window + 1, d.window + d.rows + 1,
                   [](const WindowRow& a, const WindowRow& b) { return a.line < b.line; });
}

namespace {

// With the whole source the rows hold consecutive lines of the file from `top`; a row's
// position only marks it as shown.
void show_source_from(int top, int16_t current) {
  DebugState& d = debug_state();
  const int lines = source_file().lines();
  for (int i = 1; i <= d.rows; ++i) {
    int line = top + i - 1;
    d.window[i] = line <= lines ? WindowRow{static_cast<int16_t>(line), 1} : WindowRow{};
    d.row_end_column[i] = kNoRowEnd;
  }
  int row = current - top + 1;
  d.current_row = row >= 1 && row <= d.rows ? row : 1;
  draw_window(true, 1);
}

// The first row to show so that the line has two rows of the file above it (when there are).
int source_top_for(int line) {
  const int rows = debug_state().rows;
  return std::max(1, std::min(line - 2, source_file().lines() - rows + 1));
}

// The marker moves while the line is shown with two rows of context on either side (or the
// file ends there); otherwise the file scrolls so that the line stands on the third row.
void make_source_line_current(int16_t line) {
  DebugState& d = debug_state();
  draw_source_row(d.current_row, 0, kBlank, false);
  const int top = d.window[1].line;
  const int rows = d.rows;
  const int lines = source_file().lines();
  const int first_ok = top > 1 ? top + 2 : top;
  const int last_ok = top + rows - 1 < lines ? top + rows - 3 : top + rows - 1;
  if (top != kEmptyRowLine && line >= first_ok && line <= last_ok) {
    d.current_row = line - top + 1;
    draw_source_row(d.current_row, 1, kMarker, false);
  } else {
    show_source_from(source_top_for(line), line);
  }
}

}  // namespace

void make_line_current(State& st, int16_t line, long position) {
  make_line_current(st, line, position, st.machine.pc - 1);
}

void make_line_current(State& st, int16_t line, long position, int mark) {
  DebugState& d = debug_state();
  if (source_file().loaded) {
    make_source_line_current(line);
    st.engine.current_source_line = line;
    d.current_mark = mark;
    return;
  }
  draw_source_row(d.current_row, 0, kBlank, false);
  int f = find_row(line);
  if (f > 0) {
    if (window_out_of_order()) {
      sort_window();
      d.current_row = find_row(line);
      draw_window(true, 1);
    } else {
      d.current_row = f;
      draw_source_row(f, position, kMarker, false);
    }
  } else {
    int s = d.current_row + 1;
    if (s > d.rows - 2) s = 1;
    d.window[s] = {line, position};
    bool next_line = line == static_cast<int16_t>(st.engine.current_source_line + 1);
    if (s != 1 && !next_line && window_out_of_order()) {
      sort_window();
      d.current_row = find_row(line);
      draw_window(true, 1);
    } else {
      d.current_row = s;
      fill_window(st, mark, s);
    }
  }
  st.engine.current_source_line = line;
  d.current_mark = mark;
}

void pop_up_window(int a, int b, int w, const char* const* lines,
                   const std::function<void()>& callback) {
  DebugState& d = debug_state();
  ScreenState& s = screen_state();
  // The boxes are laid out for 80 columns; a narrower screen cuts them before its frame.
  const int limit = s.last_column - 1;
  int n = 0;
  while (lines[n][0] != '\0') ++n;

  set_cursor(a, b);
  put_clipped(kLowerHalf, w + 1, limit);
  for (int i = 1; i <= n; ++i) {
    set_cursor(a, b + i);
    put_clipped(kLeftHalf, 1, limit);
    put_clipped(kBlank, 1, limit);
    put_text_clipped(lines[i - 1], limit);
    put_clipped(kBlank, w + a - s.write_column, limit);
    put_clipped(kRightHalf, 1, limit);
  }
  set_cursor(a, b + n + 1);
  put_clipped(kFullBlock, w + 1, limit);

  set_cursor(3, message_row());
  callback();
  clear_message_line(message_row(), s.last_column - 4);

  for (int y = b; y <= b + n + 1; ++y) {
    int j = y - (window_top() - 1);
    if (j < 1 || j > d.rows) continue;
    if (d.row_end_column[j] > a) {
      d.row_end_column[j] = kNoRowEnd;
      if (d.window[j].position != 0) {
        draw_source_row(j, d.window[j].position, j == d.current_row ? kMarker : kBlank, true);
      } else {
        set_cursor(2, y);
        put_chars(kBlank, s.last_column - 2);
      }
    } else {
      set_cursor(a, y);
      put_chars(kBlank, s.last_column - a);
    }
  }
}

namespace {

// The title rows below the program output area and the frame's top around the message line.
void draw_frame() {
  ScreenState& s = screen_state();
  set_cursor(1, s.output_rows + 1);
  for (int k = 1; k <= 3; ++k) {
    int fill = k == 2 ? kBlank : kFrame;
    put_chars(kFrame, 1);
    put_chars(fill, 1);
    put_text_clipped(kTitles[k - 1], s.last_column - 1);
    put_chars(fill, s.last_column - s.write_column);
    put_chars(kFrame, 1);
    set_cursor(1, s.write_row + 1);
  }
  put_chars(kFrame, 1);
  put_chars(kBlank, s.last_column - 2);
  put_chars(kFrame, 1);
}

}  // namespace

void show_key_line(const char* text) {
  ScreenState& s = screen_state();
  set_cursor(1, s.output_rows + 2);
  put_chars(kFrame, 1);
  put_chars(kBlank, 1);
  put_text_clipped(text != nullptr ? text : kTitles[1], s.last_column - 1);
  put_chars(kBlank, s.last_column - s.write_column);
  put_chars(kFrame, 1);
}

void open_debugger(State& st, const char* name) {
  Settings& settings_now = st.settings;
  ScreenState& s = screen_state();
  if (!attach_terminal()) {
    settings_now.debugging = false;
    return;
  }
  set_redraw_hook(redraw_after_signal);
  if (!detect_screen()) {
    std::fprintf(stderr,
                 "The debugger needs a screen of at least 40 columns and 25 rows; running without "
                 "it.\n");
    restore_terminal();
    settings_now.debugging = false;
    return;
  }
  clear_screen();
  draw_frame();

  DebugState& d = debug_state();
  d.rows = window_rows();
  d.state = &st;
  d.pcode = settings_now.pcode;
  // Before the first drawing: the symbols decide how source lines are drawn, and whether the
  // window shows the whole source, from its top, with the marker on the main program's begin.
  load_program_symbols(settings_now.pcode ? fileno(settings_now.pcode) : -1);
  // A file with symbols debugged here has its undefined values checked unless /u- said no.
  if (settings_now.check_undefined < 0 && has_symbols()) settings_now.check_undefined = 1;
  const Machine& m = st.machine;
  int mark = 0;
  while (mark < m.code_size && m.code[mark].op != Op::rem) ++mark;
  if (mark < m.code_size && load_source_file(program_symbols(), name)) {
    int16_t first = read_line_number(line_record_position(m, mark, m.code[mark].q));
    // The run starts at the main program's begin, not at the first line with code (which is
    // in a procedure when the program has any).
    const SymProcedure* main = find_proc(program_symbols(), 0);
    if (main != nullptr && main->begin_line > 0 && main->begin_line <= source_file().lines())
      first = static_cast<int16_t>(main->begin_line);
    show_source_from(first <= d.rows - 2 ? 1 : source_top_for(first), first);
    st.engine.current_source_line = first;
  } else if (!fill_window(st, 0, 1)) {
    clear_screen();
    set_cursor(1, 1);
    show_message(s.last_column,
                 {"There is no debugging information in the ", name ? name : "", " file.\n",
                  "Enter `r' (run full speed) or `q' (quit): "},
                 1);
    int key = lower(read_key());
    clear_screen();
    if (key != 'r') stop_process(5);
    settings_now.debugging = false;
    set_cursor(1, 1);
    restore_terminal();
    return;
  }
  st.engine.reset_run_state();
  st.engine.attach(&terminal_front_end(), settings_now.pcode);
  if (has_symbols()) st.engine.symbols = &program_symbols();
  st.engine.stops_show_line_run = true;
  set_cursor(1, 1);
}

void lay_out_window() {
  DebugState& d = debug_state();
  const int rows = window_rows();
  if (source_file().loaded) {
    const int16_t line = d.window[d.current_row].line;
    const int top = d.window[1].line;
    d.rows = rows;
    show_source_from(line - top + 1 <= rows ? top : source_top_for(line), line);
    return;
  }
  if (d.current_row > rows && d.state != nullptr) {
    // Too few rows for the marker: the window is filled again from the current line.
    DebugEngine& engine = d.state->engine;
    const int16_t line = engine.current_source_line;
    d.rows = rows;
    if (!fill_window(*d.state, d.current_mark, 1)) draw_window(true, 1);
    engine.current_source_line = line;
  } else {
    // The rows keep their lines; rows that a taller window adds are empty until lines come.
    for (int i = d.rows + 1; i <= rows; ++i) {
      d.window[i] = WindowRow{};
      d.row_end_column[i] = kNoRowEnd;
    }
    d.rows = rows;
    draw_window(true, 1);
  }
}

void redraw_debugger() {
  detect_screen();
  fit_watch_strip();
  draw_frame();
  lay_out_window();
  DebugState& d = debug_state();
  if (d.state != nullptr) draw_watch_strip(d.state->machine);
  redraw_open_box();
  set_cursor(1, 1);
}

void refresh_debug_screen() {
  int column = 1, row = 1;
  read_cursor(column, row);
  redraw_debugger();
  // A child may leave the cursor anywhere; the program's output belongs in its area.
  ScreenState& s = screen_state();
  if (row > s.output_rows) {
    column = 1;
    row = s.output_rows;
  }
  s.output_column = column;
  s.output_row = row;
}

}  // namespace zuvu
