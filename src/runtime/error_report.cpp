#include "runtime/error_report.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/engine.h"
#include "engine/source_lines.h"
#include "machine/machine.h"
#include "process/report.h"
#include "process/settings.h"
#include "process/stop.h"
#include "runtime/state.h"
#include "symbols/symbols.h"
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

// The line for an undefined value: with symbols, the source file and the variable it names
// ("prog.pas:12: run-time error: undefined value of count"); without them the usual form.
std::string undefined_value_line(const State& st, int line, const std::string& where) {
  std::FILE* file = st.settings.pcode;
  const int fd = file != nullptr ? fileno(file) : -1;
  Symbols symbols = fd >= 0 ? read_symbols(fd) : Symbols{};
  if (!symbols.present || line <= 0) return "run-time error" + where + ": " + kUndefinedValue;
  std::string name =
      st.track.undefined_at >= 0
          ? name_at(symbols, st.machine, static_cast<uint16_t>(st.track.undefined_at))
          : std::string();
  return symbols.path + ":" + std::to_string(line) + ": run-time error: undefined value" +
         (name.empty() ? "" : " of " + name);
}

}  // namespace

void runtime_error(State& st, const char* message) {
  Machine& m = st.machine;
  Settings& s = st.settings;
  DebugEngine& e = st.engine;
  if (s.debugging) {
    if (e.front_end != nullptr) e.front_end->report_begins(message);
  } else {
    std::fputc('\n', stdout);
  }
  std::printf("%s\n", message);
  if (s.debugging) std::printf("P-code file source line: %d\n", e.current_source_line);
  std::printf("pc = %-5d  sp = %-4d  mp = %-5d  np = %-5d  ep = %-5d  p = %-5d q = %-5d\n",
              static_cast<int16_t>(m.pc - 1), m.sp, m.mp, m.np, m.ep, m.p, m.q);
  if (!s.debugging && s.failure_lines) {
    // Without the debugger, standard error also names the line, for the user of a filter.
    int line = source_line_of(st, m.pc - 1);
    std::string where = line > 0 ? " in line " + std::to_string(line) : "";
    if (std::strcmp(message, kUndefinedValue) == 0)
      report_on_stderr(undefined_value_line(st, line, where));
    else
      report_on_stderr("run-time error" + where + ": " + message);
  }
  s.countdown = static_cast<int16_t>(s.countdown - 1);
  if (s.countdown < 1) {
    if (s.debugging) e.run_time_error(message, true);
    stop_process(1);
  }
  if (s.debugging && e.front_end != nullptr) e.front_end->report_ends();
  if (s.debugging) e.run_time_error(message, false);
}

}  // namespace zuvu
