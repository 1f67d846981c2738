#include "runtime/error_cause.h"

#include <unistd.h>

#include <bit>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/source_lines.h"
#include "machine/machine.h"
#include "machine/opcodes.h"
#include "runtime/error_report.h"
#include "runtime/state.h"
#include "symbols/values.h"

namespace zuvu {

namespace {

// The Pascal line of the failing instruction: that of the last source-line record before it in
// the code, read from the p-code file without moving its stream; 0 when there is none.
int source_line_of(const State& st, int address) {
  const Machine& m = st.machine;
  std::FILE* file = st.settings.pcode;
  const int fd = file != nullptr ? fileno(file) : -1;
  const int k = mark_at_or_before(m, address);
  if (fd < 0 || k < 0) return 0;
  char text[32] = {};
  if (pread(fd, text, sizeof text - 1, line_record_position(m, k, m.code[k].q)) <= 0) return 0;
  return static_cast<int>(std::strtol(text, nullptr, 10));
}

// The machine's own words for the error. A division by zero prints its cause on a line before
// the report, whose message is only "Fatal error.".
std::string machine_message(const Machine& m, const char* message) {
  const int at = m.pc - 1;
  if (at >= 0 && at < kCodeRecords && m.code[at].op == Op::zdv) {
    return m.code[at].p == kTypeReal ? "Attempted real division by zero."
                                     : "Attempted integer division by zero.";
  }
  return message;
}

// "Number expected in input." as a GNU message: "number expected in input".
std::string gnu_style(std::string text) {
  if (!text.empty() && text.back() == '.') text.pop_back();
  if (text.size() > 1 && std::isupper(static_cast<unsigned char>(text[0])) &&
      std::islower(static_cast<unsigned char>(text[1]))) {
    text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
  }
  return text;
}

// An ordinal as Pascal writes a value of the type: a character in quotes, an enumeration
// constant, true or false; a number otherwise or out of the type's range.
std::string shown(const Symbols& s, int type, long v) {
  const SymType* t = find_type(s, type);
  for (int hops = 0; t != nullptr && t->kind == TypeKind::kSubrange && hops < 16; ++hops)
    t = find_type(s, t->base);
  if (t != nullptr) {
    switch (t->kind) {
      case TypeKind::kChar:
        if (v == '\'') return "''''";
        if (v >= 32 && v < 127) return std::string("'") + static_cast<char>(v) + "'";
        return "chr(" + std::to_string(v) + ")";
      case TypeKind::kBoolean:
        if (v == 0 || v == 1) return v ? "true" : "false";
        break;
      case TypeKind::kEnum:
        if (v >= 0 && static_cast<size_t>(v) < t->names.size()) return t->names[v];
        break;
      default: break;
    }
  }
  return std::to_string(v);
}

// The value a check instruction tested: still on top of the stack.
long checked_value(const Machine& m, const Instruction& check) {
  const uint16_t top = cell_address(m.sp);
  if (check.op == Op::chkc || check.op == Op::chkb) return load8(m, top);
  return load16(m, top);
}

std::string check_cause(const Machine& m, const Symbols& s, const SymCheck& c,
                        const Instruction& check) {
  if (c.kind == "division") return "division by zero";
  if (c.kind == "variant") return "field " + c.text + " of a variant that is not active";
  if (c.kind == "whole") return c.text + " was created by new with tags: it cannot be used whole";
  if (c.kind == "dispose") {
    const std::string what =
        (c.text.empty() ? "the variable" : c.text + "^") + " was created by new";
    if (c.lo == 0) return what + " with tags, and dispose gives none";
    if (load16(m, cell_address(m.sp)) == 0) return what + " without tags, and dispose gives some";
    return what + " with other tags than dispose gives";
  }
  if (c.kind == "result") return "undefined value of " + c.text;
  if (c.kind == "pointer") {
    const uint16_t top = cell_address(m.sp);
    bool nil = load16(m, top) == 0 && load16(m, static_cast<uint16_t>(top + 2)) == 0;
    std::string what = c.text.empty() ? "the pointer" : c.text;
    return what + (nil ? " is nil" : " does not point to a variable");
  }
  if (c.kind == "ln" || c.kind == "sqrt" || c.kind == "trunc" || c.kind == "round") {
    // rck: the kind on top, the real below it.
    char x[32];
    std::snprintf(x, sizeof x, "%.15g", load_real(m, cell_address(m.sp - 1)));
    if (c.kind == "ln") return std::string("ln of ") + x + " (the argument must be positive)";
    if (c.kind == "sqrt")
      return std::string("sqrt of ") + x + " (the argument must not be negative)";
    return "the result of " + c.kind + "(" + x + ") is outside -32768..32767";
  }
  if (c.kind == "member" && check.op == Op::csp) {
    // srg: the range's bounds, lo below hi.
    return "set members " + shown(s, c.type, W(m, m.sp - 1, 0)) + ".." +
           shown(s, c.type, W(m, m.sp, 0)) + " are outside 0..63";
  }
  if (c.kind == "set") {
    // sck: the set below the mask of the members its target takes.
    const uint64_t extra = load64(m, cell_address(m.sp - 1)) & ~load64(m, cell_address(m.sp));
    const int e = extra != 0 ? std::countr_zero(extra) : 0;
    std::string text = "set member " + shown(s, c.type, e) + " is outside " +
                       shown(s, c.type, c.lo) + ".." + shown(s, c.type, c.hi);
    return c.text.empty() ? text : text + " of " + c.text;
  }
  if (c.kind == "index" && check.op == Op::csp) {
    // ick: the index below its bounds lo and hi.
    std::string text = "index " + shown(s, c.type, W(m, m.sp - 2, 0)) + " is outside " +
                       shown(s, c.type, W(m, m.sp - 1, 0)) + ".." + shown(s, c.type, W(m, m.sp, 0));
    return c.text.empty() ? text : text + " of " + c.text;
  }
  const long v = checked_value(m, check);
  if (c.kind == "member") return "set member " + shown(s, c.type, v) + " is outside 0..63";
  if (c.kind == "succ") return shown(s, c.type, v) + " has no successor";
  if (c.kind == "pred") return shown(s, c.type, v) + " has no predecessor";
  if (c.kind == "mod")
    return "mod by " + std::to_string(v) + " (the right operand must be positive)";
  if (c.kind != "index" && c.kind != "value") return {};
  std::string text = c.kind + " " + shown(s, c.type, v) + " is outside " + shown(s, c.type, c.lo) +
                     ".." + shown(s, c.type, c.hi);
  if (!c.text.empty()) text += " of " + c.text;
  return text;
}

// The activations on the stack, the one that runs included (the program's own not counted).
int call_depth(const Machine& m) {
  int depth = 0;
  for (int frame = m.mp; frame > 0 && depth < kStoreCells; frame = W(m, frame + 2, 0)) ++depth;
  return depth;
}

// The code address of the call that made the activation at `frame`.
int call_site(const Machine& m, int frame) {
  return W(m, frame + 4, 0) - 1;
}

// Whether the procedure being entered (its entry at `at`) already has an activation below.
bool recursive(const Machine& m, const Symbols& s, int at) {
  const SymProcedure* entered = proc_at(s, at);
  if (entered == nullptr) return false;
  int steps = 0;
  for (int frame = m.mp; frame > 0 && steps < kStoreCells; frame = W(m, frame + 2, 0), ++steps) {
    if (proc_at(s, call_site(m, frame)) == entered) return true;
  }
  return false;
}

}  // namespace

ErrorCause describe_run_time_error(const State& st, const Symbols& s, const char* message) {
  const Machine& m = st.machine;
  const int at = m.pc - 1;
  const std::string plain = machine_message(m, message);
  if (!s.present || s.path.empty() || at < 0 || at >= kCodeRecords) {
    int line = source_line_of(st, at);
    std::string where = line > 0 ? " in line " + std::to_string(line) : "";
    return {false, "run-time error" + where + ": " + plain};
  }
  const Instruction& failing = m.code[at];
  std::string cause;
  int line = 0, column = 0;
  if (const SymCheck* c = check_at(s, at)) {
    cause = check_cause(m, s, *c, failing);
    if (c->kind == "file") cause = gnu_style(plain) + ": " + c->text;
    line = c->line;
    column = c->column;
  }
  if (std::strcmp(message, kUndefinedValue) == 0 && cause.empty()) {
    std::string name = st.track.undefined_at >= 0
                           ? name_at(s, m, static_cast<uint16_t>(st.track.undefined_at))
                           : std::string();
    cause = "undefined value" + (name.empty() ? "" : " of " + name);
  }
  int location = at;
  if (failing.op == Op::ent && m.mp > 0) {
    // The frame of the call is already made: the error belongs to the call.
    location = call_site(m, m.mp);
    cause = (recursive(m, s, at) ? "recursion too deep (stack and heap full at depth "
                                 : "stack and heap full (at depth ") +
            std::to_string(call_depth(m)) + ")";
  } else if (proc_at(s, at) == nullptr && m.mp > 0) {
    location = call_site(m, m.mp);  // a routine of the compiler's: where it was called
  }
  if (line == 0) {
    if (const SymStatement* t = statement_at(s, location)) {
      line = t->line;
      column = t->column;
    } else {
      line = source_line_of(st, location);
    }
  }
  if (cause.empty()) cause = gnu_style(plain);
  std::string where = s.path + ":";
  if (line > 0) where += std::to_string(line) + ":";
  if (line > 0 && column > 0) where += std::to_string(column) + ":";
  return {true, where + " run-time error: " + cause};
}

ErrorCause describe_run_time_error(const State& st, const char* message) {
  std::FILE* file = st.settings.pcode;
  return describe_run_time_error(st, file != nullptr ? read_symbols(fileno(file)) : Symbols{},
                                 message);
}

}  // namespace zuvu
