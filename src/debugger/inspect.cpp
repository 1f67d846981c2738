// What the debug symbols let the terminal debugger show: the variables (key v), the watches
// (key w, and a strip below the window where the terminal has room) and the call stack (key c),
// in scrollable boxes over the source window.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "console/screen.h"
#include "debugger/debugger.h"
#include "engine/set_value.h"
#include "symbols/expressions.h"
#include "symbols/symbols.h"
#include "symbols/values.h"

namespace zuvu {

namespace {

constexpr int kMaxWatches = 8;
constexpr int kMaxWatchLength = 60;
constexpr int kMinWindowBesideStrip = 10;  // the strip never leaves the window fewer rows

struct InspectState {
  Symbols symbols;
  // A watch's path, and the engine's watch point when the watch stops the run on a change.
  struct Watch {
    std::string text;
    int stop_id = 0;
  };
  std::vector<Watch> watches;
  int shown_frame = 0;  // the variables box shows this frame of the call stack (0 innermost)
};

InspectState& inspect_state() {
  static InspectState instance;
  return instance;
}

int lower(int c) {
  return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
}

std::string line_of(const Machine& m, int mark) {
  if (mark < 0 || mark >= m.code_size) return "?";
  return std::to_string(read_line_number(line_record_position(m, mark, m.code[mark].q)));
}

std::string procedure_title(const SymProcedure& p) {
  const char* kind = p.kind == ProcKind::kProgram    ? "program "
                     : p.kind == ProcKind::kFunction ? "function "
                                                     : "procedure ";
  return kind + p.name;
}

// One variable as "name: type = value", cut to width.
std::string variable_line(const Symbols& s, const Machine& m, const Frame& f, const SymVariable& v,
                          int width) {
  std::string head = v.mode == VarMode::kRef ? "var " : v.mode == VarMode::kResult ? "result " : "";
  head += v.name;
  if (v.mode == VarMode::kRoutine) return head + ": routine parameter";
  head += ": " + type_text(s, v.type) + " = ";
  Location l = variable_location(s, m, f, v);
  if (!l.ok) return head + l.error;
  int room = std::max(width - static_cast<int>(head.size()), 12);
  return head + format_value(s, m, l.type, l.address, room);
}

std::string watch_line(const Machine& m, const std::string& path, int width) {
  const Symbols& s = inspect_state().symbols;
  ExprResult r = evaluate(s, m, current_frame(s, m), path);
  std::string head = path + " = ";
  if (!r.ok) return path + ": " + r.error;
  int room = std::max(width - static_cast<int>(head.size()), 12);
  return head + value_text(s, m, r.value, room);
}

// A long value goes on over further lines, indented, up to a few of them (then it is cut):
// scrolling the box shows the whole of a record or an array. Lines break after a comma where
// one is near the end.
constexpr int kMostLinesPerValue = 12;

void push_wrapped(std::vector<std::string>& lines, const std::string& prefix,
                  const std::string& text, int width) {
  const std::string indent(prefix.size() + 4, ' ');
  size_t at = 0;
  for (int k = 0; at < text.size(); ++k) {
    const std::string& lead = k == 0 ? prefix : indent;
    size_t room = static_cast<size_t>(std::max(width - static_cast<int>(lead.size()), 8));
    size_t take = std::min(room, text.size() - at);
    if (at + take < text.size()) {
      size_t comma = text.rfind(", ", at + take - 1);
      if (comma != std::string::npos && comma > at && comma + 2 - at > take / 2) {
        take = comma + 2 - at;
      }
    }
    lines.push_back(lead + text.substr(at, take));
    at += take;
  }
}

// --- the scrollable box ---------------------------------------------------------------

struct Box {
  int a, b, w, h;  // edges at columns a and a + w, rows b and b + h - 1
  int text_width() const { return w - 3; }
  int list_rows() const { return h - 3; }  // below the title row
};

Box box_over_window() {
  const ScreenState& s = screen_state();
  Box box;
  box.a = s.last_column >= 79 ? 4 : 2;
  box.w = s.last_column - 1 - box.a;
  box.b = window_top();
  box.h = debug_state().rows;
  return box;
}

// A row of the box: its edges, the text, and before the text a blank or the marker.
void box_row(const Box& box, int y, int left, int mark, int right, const std::string& text) {
  const int limit = box.a + box.w;
  set_cursor(box.a, y);
  put_clipped(left, 1, limit);
  put_clipped(mark, 1, limit);
  for (char c : text) put_clipped(static_cast<unsigned char>(c), 1, limit - 1);
  put_clipped(kBlank, box.a + box.w - screen_state().write_column, limit - 1);
  put_clipped(right, 1, limit);
}

void draw_box(const Box& box, const std::string& title, const std::vector<std::string>& lines,
              int first, int selected) {
  set_cursor(box.a, box.b);
  put_clipped(kLowerHalf, box.w + 1, box.a + box.w);
  std::string heading = title;
  if (static_cast<int>(lines.size()) > box.list_rows()) {
    int last = std::min(first + box.list_rows(), static_cast<int>(lines.size()));
    heading += "  (" + std::to_string(first + 1) + "-" + std::to_string(last) + " of " +
               std::to_string(lines.size()) + ")";
  }
  box_row(box, box.b + 1, kLeftHalf, kBlank, kRightHalf, heading);
  for (int i = 0; i < box.list_rows(); ++i) {
    int k = first + i;
    box_row(box, box.b + 2 + i, kLeftHalf, k == selected ? kMarker : kBlank, kRightHalf,
            k < static_cast<int>(lines.size()) ? lines[k] : std::string());
  }
  set_cursor(box.a, box.b + box.h - 1);
  put_clipped(kFullBlock, box.w + 1, box.a + box.w);
}

// A box on the screen: what it shows and where it has scrolled to.
struct OpenBox {
  const char* hint = "";
  std::vector<std::string> (*make)(const Machine&, int) = nullptr;
  const Machine* m = nullptr;
  std::string title;
  Box box{};
  std::vector<std::string> lines;
  int first = 0;
  int selected = -1;  // the chosen line when the box lets one be chosen
  bool hint_shown = false;

  int page() const { return std::max(box.list_rows(), 1); }
  int most() const { return std::max(static_cast<int>(lines.size()) - page(), 0); }
  // Draws it in the present layout, its lines made again when the layout changed (a resize).
  void draw(bool again) {
    Box now = box_over_window();
    if (again || now.a != box.a || now.w != box.w || now.b != box.b || now.h != box.h) {
      box = now;
      lines = make(*m, box.text_width());
      hint_shown = false;
    }
    if (selected >= 0) {
      // The chosen line stays in view.
      selected = std::clamp(selected, 0, std::max(static_cast<int>(lines.size()) - 1, 0));
      first = std::clamp(first, selected - page() + 1, selected);
    }
    first = std::clamp(first, 0, most());
    draw_box(box, title, lines, first, selected);
    // Once: the message drops type-ahead, and keys held down must all scroll.
    if (!hint_shown) show_message(screen_state().last_column - 5, {hint});
    hint_shown = true;
  }
};

OpenBox* open_box = nullptr;  // the box being shown, drawn again after a redraw of the screen

// Shows the lines until Esc, Enter or the box's own key; `other` gets every other key and
// returns true when the lines must be made again. With `choose`, the arrows choose a line
// instead and Enter hands it to `choose` rather than closing the box.
void run_box(int own_key, const char* hint, std::vector<std::string> (*make)(const Machine&, int),
             bool (*other)(const Machine&, int), const Machine& m, const std::string& title,
             void (*choose)(const Machine&, int) = nullptr) {
  OpenBox b;
  b.hint = hint;
  b.make = make;
  b.m = &m;
  b.title = title;
  if (choose != nullptr) b.selected = 0;
  b.draw(true);
  // A run that ends while the box is up (a stop unwinds through here) must not leave a later
  // redraw drawing a box from a stack frame that is gone.
  struct Reopen {
    OpenBox* outer;
    ~Reopen() { open_box = outer; }
  } reopen{open_box};
  open_box = &b;
  for (;;) {
    int key = read_navigation_key();
    if (key == kKeyEscape || lower(key) == own_key || keyboard_lost()) break;
    if (key == '\r') {
      if (choose == nullptr) break;
      choose(m, b.selected);
      b.draw(true);
      continue;
    }
    int& at = choose != nullptr ? b.selected : b.first;
    if (key == kKeyUp) {
      --at;
    } else if (key == kKeyDown) {
      ++at;
    } else if (key == kKeyPageUp) {
      at -= b.page();
    } else if (key == kKeyPageDown) {
      at += b.page();
    } else if (key == kKeyHome) {
      at = 0;
    } else if (key == kKeyEnd) {
      at = choose != nullptr ? static_cast<int>(b.lines.size()) - 1 : b.most();
    } else if (other != nullptr) {
      bool changed = other(m, lower(key));
      b.hint_shown = false;  // its questions used the message line
      b.draw(changed);
      continue;
    }
    b.draw(false);
  }
  open_box = reopen.outer;
  clear_message_line(message_row(), screen_state().last_column - 4);
  draw_window(true, 1);
  draw_watch_strip(m);
}

// --- the three boxes ------------------------------------------------------------------

// The activation whose variables the box shows.
Frame shown_frame(const Symbols& s, const Machine& m) {
  Frame frame = current_frame(s, m);
  if (int k = inspect_state().shown_frame; k > 0) {
    std::vector<Frame> frames = call_stack(s, m);
    if (k < static_cast<int>(frames.size())) frame = frames[k];
  }
  return frame;
}

std::vector<std::string> variables_lines(const Machine& m, int width) {
  const Symbols& s = inspect_state().symbols;
  Frame frame = shown_frame(s, m);
  std::vector<std::string> lines;
  // The procedure that runs, the ones around it, and the program.
  const SymProcedure* p = find_proc(s, frame.proc);
  if (p == nullptr) p = find_proc(s, 0);
  for (int guard = 0; p != nullptr && guard < 64; ++guard) {
    if (!lines.empty()) lines.emplace_back();
    lines.push_back(procedure_title(*p) + ":");
    size_t before = lines.size();
    for (int k : p->variables) {
      const SymVariable& v = s.variables[k];
      // The standard files carry no value worth a line.
      const SymType* t = find_type(s, v.type);
      if (p->id == 0 && t != nullptr && t->kind == TypeKind::kText &&
          (same_name(v.name, "input") || same_name(v.name, "output"))) {
        continue;
      }
      push_wrapped(lines, "  ", variable_line(s, m, frame, v, (width - 6) * kMostLinesPerValue),
                   width);
    }
    if (lines.size() == before) lines.emplace_back("  (no variables)");
    if (p->id == 0) break;
    p = find_proc(s, p->parent);
  }
  return lines;
}

std::vector<std::string> stack_lines(const Machine& m, int width) {
  const Symbols& s = inspect_state().symbols;
  std::vector<std::string> lines;
  int depth = 0;
  for (const Frame& f : call_stack(s, m)) {
    const SymProcedure* p = find_proc(s, f.proc);
    char number[16];
    std::snprintf(number, sizeof number, "%2d  ", ++depth);
    std::string name = p ? procedure_title(*p) : "?";
    // The line numbers in a column, as far as the box's width allows.
    const size_t column = static_cast<size_t>(std::clamp(width - 16, 12, 30));
    if (name.size() < column) name.resize(column, ' ');
    lines.push_back(number + name + " line " + line_of(m, f.mark));
  }
  return lines;
}

std::vector<std::string> watches_lines(const Machine& m, int width) {
  std::vector<std::string> lines;
  const auto& watches = inspect_state().watches;
  if (watches.empty()) lines.emplace_back("No watches yet.");
  for (size_t i = 0; i < watches.size(); ++i) {
    std::string text = watch_line(m, watches[i].text, (width - 7) * kMostLinesPerValue);
    if (watches[i].stop_id != 0) text += "  (stop on change)";
    push_wrapped(lines, std::to_string(i + 1) + "  ", text, width);
  }
  return lines;
}

void change_layout(const Machine& m);

// The key = in the variables box: a variable (a path, as a watch takes it) and its new value,
// each typed on the message line; what the value may not be, the engine says (set_value.h).
bool set_key(const Machine& m, int key) {
  if (key != '=') return false;
  const int count = screen_state().last_column - 5;
  const bool narrow = screen_state().last_column < 79;
  const Symbols& s = inspect_state().symbols;
  std::string path, text, error;
  if (!read_text(narrow ? "Set: " : "Set variable: ", path)) return false;
  ExprResult r = evaluate(s, m, shown_frame(s, m), path);
  const SymType* t = r.ok && r.value.place.ok ? resolved_type(s, r.value.place.type) : nullptr;
  if (!r.ok) {
    error = r.error;
  } else if (t == nullptr || !(is_ordinal(t) || t->kind == TypeKind::kReal)) {
    error = "Not a variable of a simple type: " + path;
  } else if (read_text((path + " := ").c_str(), text)) {
    State& st = *debug_state().state;
    set_value(st, s, r.value.place.address, r.value.place.type, text, error);
  } else {
    return false;
  }
  if (!error.empty()) {
    show_message(count, {error.c_str()});
    pause_seconds(2);
  }
  return error.empty();
}

bool watch_key(const Machine& m, int key) {
  auto& watches = inspect_state().watches;
  const int count = screen_state().last_column - 5;
  DebugEngine& e = debug_state().state->engine;
  if (key == 'a') {
    if (static_cast<int>(watches.size()) >= kMaxWatches) {
      show_message(count,
                   {screen_state().last_column < 79 ? "Eight watches set; delete one."
                                                    : "Eight watches are set; delete one first."});
      pause_seconds(1);
      return false;
    }
    std::string text;
    if (!read_text("Watch: ", text)) return false;
    watches.push_back({text, 0});
  } else if (key == 'd') {
    if (watches.empty()) return false;
    show_message(count, {"Delete watch number: "});
    int k = read_navigation_key() - '0';
    if (k < 1 || k > static_cast<int>(watches.size())) return false;
    e.remove_watch_point(watches[static_cast<size_t>(k - 1)].stop_id);
    watches.erase(watches.begin() + (k - 1));
    watch_writes(e, debug_state().state->track);
  } else if (key == 's') {
    // Stop on change, or no longer: the watch's variable as it lies now (a local's place in
    // this activation), its writes noted from here on.
    if (watches.empty()) return false;
    show_message(count, {"Stop on change of watch number: "});
    int k = read_navigation_key() - '0';
    if (k < 1 || k > static_cast<int>(watches.size())) return false;
    auto& w = watches[static_cast<size_t>(k - 1)];
    if (w.stop_id != 0) {
      e.remove_watch_point(w.stop_id);
      w.stop_id = 0;
    } else {
      const Symbols& sy = inspect_state().symbols;
      ExprResult r = evaluate(sy, m, current_frame(sy, m), w.text);
      const SymType* t = r.ok && r.value.place.ok ? find_type(sy, r.value.place.type) : nullptr;
      if (t == nullptr || t->size < 1) {
        show_message(count,
                     {r.ok ? "Not a variable: " : "", r.ok ? w.text.c_str() : r.error.c_str()});
        pause_seconds(1);
        return true;
      }
      w.stop_id = e.add_watch_point(m, w.text, r.value.place.address, t->size, r.value.place.type);
    }
    watch_writes(e, debug_state().state->track);
  } else {
    return false;
  }
  change_layout(m);
  return true;
}

// The strip needs a taller screen than 25 rows and leaves the window its rows.
int wanted_strip_rows() {
  const ScreenState& s = screen_state();
  const int n = static_cast<int>(inspect_state().watches.size());
  if (n == 0 || s.rows <= kScreenRows) return 0;
  if (s.rows - s.output_rows - 5 - (n + 1) < kMinWindowBesideStrip) return 0;
  return n + 1;
}

// A watch added or deleted may open, close or resize the strip, which takes rows from the window.
void change_layout(const Machine&) {
  ScreenState& s = screen_state();
  int rows = wanted_strip_rows();
  if (rows == s.strip_rows) return;
  s.strip_rows = rows;
  lay_out_window();
}

}  // namespace

bool read_text(const char* prompt, std::string& text, bool empty_ok) {
  const int count = screen_state().last_column - 5;
  text.clear();
  const ScreenState& s = screen_state();
  for (;;) {
    // Drawn without dropping type-ahead: every key of a burst (a paste) belongs to the text.
    set_cursor(3, message_row());
    put_chars(kBlank, count);
    set_cursor(3, message_row());
    put_text_clipped(prompt, s.last_column - 1);
    put_text_clipped(text.c_str(), s.last_column - 1);
    set_cursor(s.write_column, s.write_row);
    int key = read_navigation_key();
    if (keyboard_lost()) return false;
    if (key == '\r') return empty_ok || !text.empty();
    if (key == kKeyEscape) return false;
    if (key == 8 || key == 127) {
      if (!text.empty()) text.pop_back();
    } else if (key >= 32 && key < 127 && static_cast<int>(text.size()) < kMaxWatchLength) {
      text += static_cast<char>(key);
    }
  }
}

void redraw_open_box() {
  if (open_box != nullptr) open_box->draw(true);
}

void fit_watch_strip() {
  screen_state().strip_rows = wanted_strip_rows();
}

void load_program_symbols(int fd) {
  InspectState& st = inspect_state();
  st.symbols = fd >= 0 ? read_symbols(fd) : Symbols{};
  st.watches.clear();
  screen_state().strip_rows = 0;
}

bool has_symbols() {
  const Symbols& s = inspect_state().symbols;
  return s.present && find_proc(s, 0) != nullptr;
}

const Symbols& program_symbols() {
  return inspect_state().symbols;
}

namespace {

const char* variables_hint() {
  return screen_state().last_column < 79
             ? "Arrows; `=' sets; Esc closes."
             : "Arrows, PgUp and PgDn scroll; `=' sets a value; Esc or `v' closes.";
}

// Enter in the call stack: the variables as that activation sees them.
void show_frame_variables(const Machine& m, int k) {
  struct Shown {  // back to the innermost frame however the box ends
    explicit Shown(int frame) { inspect_state().shown_frame = frame; }
    ~Shown() { inspect_state().shown_frame = 0; }
  } shown(k);
  run_box('v', variables_hint(), variables_lines, set_key, m,
          k == 0 ? std::string("Variables:") : "Variables of frame " + std::to_string(k + 1) + ":");
}

}  // namespace

void inspect(const Machine& m, int key) {
  // The 40-column screen has shorter hints, whole inside its frame.
  const bool narrow = screen_state().last_column < 79;
  if (key == 'v') {
    run_box('v', variables_hint(), variables_lines, set_key, m, "Variables:");
  } else if (key == 'c') {
    run_box('c',
            narrow ? "Enter: its variables; Esc closes."
                   : "Arrows choose; Enter shows its variables; Esc or `c' closes.",
            stack_lines, nullptr, m,
            narrow ? "Call stack:" : "Call stack, innermost first:", show_frame_variables);
  } else if (key == 'w') {
    // Once there are watches, the hint names the key that makes one stop the run.
    const bool some = !inspect_state().watches.empty();
    run_box('w',
            narrow
                ? (some ? "`a', `d', `s' stop on change; Esc." : "`a' add, `d' delete; Esc closes.")
            : some ? "`a' adds, `d' deletes, `s' stops on change; Esc or `w' closes."
                   : "`a' adds a watch, `d' deletes one; Esc or `w' closes.",
            watches_lines, watch_key, m, "Watches:");
  }
}

void draw_watch_strip(const Machine& m) {
  const ScreenState& s = screen_state();
  if (s.strip_rows == 0) return;
  const auto& watches = inspect_state().watches;
  const int first = window_top() + debug_state().rows + 1;
  for (int i = 0; i < static_cast<int>(watches.size()) && first + i < s.rows; ++i) {
    std::string text = watch_line(m, watches[i].text, s.last_column - 4);
    if (watches[i].stop_id != 0) text += "  (stop on change)";
    set_cursor(1, first + i);
    put_chars(kFrame, 1);
    put_chars(kBlank, 1);
    put_text_clipped(text.c_str(), s.last_column - 1);
    put_chars(kBlank, s.last_column - s.write_column);
    put_chars(kFrame, 1);
  }
  set_cursor(1, s.rows);
  put_chars(kFrame, s.last_column);
}

}  // namespace zuvu
