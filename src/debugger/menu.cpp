// The break-point menu behind the key f, and the break-point table it keeps.
#include <cstdio>

#include "console/screen.h"
#include "debugger/debugger.h"
#include "machine/opcodes.h"
#include "process/settings.h"
#include "symbols/values.h"

namespace zuvu {

const char* const kMenuLines[] = {
    "Specify desired action by pressing",
    "the key below:",
    "`r' to run full speed",
    "`a' to add a break point",
    "`e' to erase existing break points",
    "`b' to stop at an existing break point",
    "Any other key to leave this menu",
    "",
};

// The same menu for the 40-column screen, its one line too long for the box broken in two.
const char* const kNarrowMenuLines[] = {
    "Specify desired action by pressing",
    "the key below:",
    "`r' to run full speed",
    "`a' to add a break point",
    "`e' to erase existing break points",
    "`b' to stop at an existing",
    "    break point",
    "Any other key to leave this menu",
    "",
};

// With debug symbols the menu offers conditions and counts too.
const char* const kMenuLinesWithSymbols[] = {
    "Specify desired action by pressing",
    "the key below:",
    "`r' to run full speed",
    "`a' to add a break point",
    "`e' to erase existing break points",
    "`b' to stop at an existing break point",
    "`c' to give one a condition or count",
    "Any other key to leave this menu",
    "",
};

const char* const kNarrowMenuLinesWithSymbols[] = {
    "Specify desired action by pressing",
    "the key below:",
    "`r' to run full speed",
    "`a' to add a break point",
    "`e' to erase existing break points",
    "`b' to stop at an existing",
    "    break point",
    "`c' condition or count of one",
    "Any other key to leave this menu",
    "",
};

namespace {

int lower(int c) {
  return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
}

// Asks on the message line; yes only for the key y (or Y), which is echoed like any answer.
// The texts of the 80-column screen, or shorter ones that leave room for the answer on the
// 40-column message line (columns 3 to 38).
const char* fit(const char* wide, const char* narrow) {
  return screen_state().last_column >= 79 ? wide : narrow;
}

bool ask(std::initializer_list<const char*> question, int typed_index = -1) {
  show_message(screen_state().last_column - 5, question, typed_index);
  return lower(read_key_echo()) == 'y';
}

// The routine whose code holds the line's first mark, -1 when no mark has that line.
int routine_of_line(State& st, int16_t line) {
  const Machine& m = st.machine;
  for (int k = 0; k < m.code_size; ++k) {
    if (m.code[k].op != Op::rem || st.engine.line_at(m, k, m.code[k].q).line != line) continue;
    const SymProcedure* p = proc_at(program_symbols(), k);
    return p != nullptr ? p->id : 0;
  }
  return -1;
}

// The answer to "Stop when": a count (3, =3, >=3, >3, %3), else a condition; empty removes
// both. Why it is refused, or empty.
std::string set_stop_rule(State& st, BreakPoint& b, const std::string& text) {
  if (text.find_first_not_of(' ') == std::string::npos) {
    set_condition(b, "");
    set_hit_condition(b, "");
    return {};
  }
  BreakPoint probe;
  if (set_hit_condition(probe, text).empty()) {
    b.rule = probe.rule;
    b.count = probe.count;
    b.hits = 0;
    return {};
  }
  std::string error = set_condition(probe, text);
  if (error.empty()) error = check_names(program_symbols(), probe, routine_of_line(st, b.line));
  if (error.empty()) set_condition(b, text);
  return error;
}

// The key c: a condition or a count for the break point of a line.
void condition_or_count(State& st, int count) {
  DebugEngine& e = st.engine;
  if (e.break_points.empty()) {
    show_message(count,
                 {fit("There are no break points set at present.", "No break points are set.")});
    pause_seconds(1);
    return;
  }
  std::string text;
  if (!read_text(fit("Break point at line: ", "At line: "), text)) return;
  const int16_t line = leading_number(text.c_str());
  BreakPoint* b = nullptr;
  for (BreakPoint& each : e.break_points) {
    if (each.routine < 0 && each.line == line && b == nullptr) b = &each;
  }
  if (b == nullptr) {
    show_message(count, {"No break point at line ", text.c_str(), "."});
    pause_seconds(1);
    return;
  }
  if (!read_text(fit("Stop when (a condition, or a count: 3 >=3 %3): ", "Stop when: "), text, true))
    return;
  std::string error = set_stop_rule(st, *b, text);
  if (!error.empty()) {
    show_message(count, {error.c_str()});
    pause_seconds(2);
    return;
  }
  // The line stops when its rule says, not as the one-shot line at its first reaching.
  if (e.one_shot_stop_line == line) e.one_shot_stop_line = -1;
}

// With debug symbols, where a break point asked for at `line` belongs: the first line with
// code at or after it (`line` becomes that line) and the mark that starts its first statement,
// so that the run stops there and not in the middle of the line. False when no line at or
// after it has code.
bool code_line_at_or_after(State& st, int16_t& line, int& mark) {
  const Machine& m = st.machine;
  DebugEngine& e = st.engine;
  bool found = false;
  int16_t best = 0;
  for (int k = 0; k < m.code_size; ++k) {
    if (m.code[k].op != Op::rem) continue;
    int16_t l = e.line_at(m, k, m.code[k].q).line;
    if (l >= line && (!found || l < best)) {
      best = l;
      found = true;
      mark = k;  // the first of the line's marks in code order, unless a statement says better
    }
  }
  if (!found) return false;
  line = best;
  int column = 0;
  for (const SymStatement& t : program_symbols().statements) {
    if (t.line != best || (column > 0 && t.column >= column)) continue;
    if (t.address < 0 || t.address >= m.code_size || m.code[t.address].op != Op::rem) continue;
    if (e.line_at(m, t.address, m.code[t.address].q).line != best) continue;
    mark = t.address;
    column = t.column;
  }
  return true;
}

}  // namespace

void break_point_menu(State& st) {
  DebugState& d = debug_state();
  DebugEngine& e = st.engine;
  Settings& settings_now = st.settings;
  const int count = screen_state().last_column - 5;
  for (;;) {
    set_cursor(3, message_row());
    int key = lower(read_key());
    bool run = false;
    int marker = kMarker;
    switch (key) {
      case 'a': {
        if (!ask({"Stop at a new break point? (y/n) "})) {
          run = !e.break_points.empty();
          break;
        }
        show_message(count,
                     {fit("Enter the new break point line number: ", "Break point line number: ")});
        char text[8];
        int length = 0;
        while (length < 7) {
          int c = read_next_key_echo();
          if (c == '\r') break;
          text[length++] = static_cast<char>(c);  // stored as typed: no line editing
        }
        text[length] = '\0';
        if (static_cast<int>(e.break_points.size()) >= kMenuBreakPoints) {
          char capacity[8];
          std::snprintf(capacity, sizeof capacity, "%d", kMenuBreakPoints);
          show_message(count, {"More than ", capacity,
                               fit(" break points in use; unable to set break point.",
                                   " break points in use.")});
          pause_seconds(2);
          continue;  // the box stays; another choice
        }
        int16_t line = leading_number(text);
        int mark = -1;
        const char* shown = text;
        char moved_to[8];
        if (has_symbols()) {
          const int16_t asked = line;
          if (!code_line_at_or_after(st, line, mark)) {
            show_message(count,
                         {fit("No line from ", "No code from line "), text,
                          fit(" on has code; no break point set.", " on.")},
                         1);
            pause_seconds(2);
            continue;  // the box stays; another choice
          }
          if (line != asked) {
            std::snprintf(moved_to, sizeof moved_to, "%d", line);
            show_message(count, {fit("Break point set at line ", "Set at line "), moved_to,
                                 fit(" (the next line with code)", ", the next with code")});
            pause_seconds(1);
            shown = moved_to;
          }
        }
        if (BreakPoint* b = e.find_break_point(e.add_break_point(line))) b->mark = mark;
        e.one_shot_stop_line = line;
        e.one_shot_mark = mark;
        if (ask({"Stop at line no. ", shown, "? (y/n) "}, 1)) {
          run = true;
          marker = kBlank;
        }
        break;
      }
      case 'b': {
        bool yes =
            ask({fit("Stop at an existing break point? (y/n) ", "Stop at a break point? (y/n) ")});
        run = yes && !e.break_points.empty();
        if (yes && !run) {
          show_message(count, {fit("There are no break points set at present.",
                                   "No break points are set.")});
          pause_seconds(1);
        } else if (run) {
          marker = kBlank;
        }
        break;
      }
      case 'e':
        // Any answer but y erases nothing and leaves the debugger stepping at the same line.
        if (ask({"Erase existing break points? (y/n) "})) {
          e.clear_break_points();
          e.one_shot_stop_line = -1;
          e.one_shot_mark = -1;
          settings_now.debugging = true;
        }
        run = false;
        break;
      case 'c':
        if (!has_symbols()) {  // as any other key
          settings_now.debugging = true;
          e.run_to_break_point = false;
          return;
        }
        condition_or_count(st, count);
        run = false;
        break;
      case 'r':
        settings_now.debugging = !ask({"Run full speed? (y/n) "});
        clear_message_line(message_row(), count);
        e.run_to_break_point = false;
        return;
      default:
        settings_now.debugging = true;
        e.run_to_break_point = false;
        return;
    }
    draw_source_row(d.current_row, 0, marker, false);
    clear_message_line(message_row(), count);
    e.run_to_break_point = run;
    return;
  }
}

}  // namespace zuvu
