/*
 * Prints a run-time error's message and registers on standard output, names its cause on standard
 * error when not debugging, then lowers the countdown and either returns or unwinds through
 * stop_process.
 */
#include "runtime/error_report.h"

#include <cstdio>
#include <string>

#include "engine/engine.h"
#include "machine/machine.h"
#include "process/report.h"
#include "process/settings.h"
#include "process/stop.h"
#include "runtime/error_cause.h"
#include "runtime/state.h"

namespace zuvu {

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
  // pc is already past the failing instruction, hence the 1 taken off.
  std::printf("pc = %-5d  sp = %-4d  mp = %-5d  np = %-5d  ep = %-5d  p = %-5d q = %-5d\n",
              static_cast<int16_t>(m.pc - 1), m.sp, m.mp, m.np, m.ep, m.p, m.q);
  if (!s.debugging && s.failure_lines) {
    // Without the debugger, standard error also names the cause, for the user of a filter.
    ErrorCause cause = describe_run_time_error(st, message);
    if (cause.located) {
      // Keeps the dump ahead of the cause where both streams share one destination.
      std::fflush(stdout);
      std::fprintf(stderr, "%s\n", cause.text.c_str());
    } else {
      report_on_stderr(cause.text);
    }
  }
  s.countdown = static_cast<int16_t>(s.countdown - 1);
  // From a countdown of 3, two errors return and the third, reaching 0, stops the run.
  if (s.countdown < 1) {
    // Told before stop_process, which throws: nothing below runs, report_ends included.
    if (s.debugging) e.run_time_error(message, true);
    stop_process(1);
  }
  if (s.debugging && e.front_end != nullptr) e.front_end->report_ends();
  if (s.debugging) e.run_time_error(message, false);
}

}  // namespace zuvu
