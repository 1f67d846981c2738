#include "runtime/error_report.h"

#include <cstdio>

#include "engine/engine.h"
#include "machine/machine.h"
#include "process/settings.h"
#include "process/stop.h"

namespace zuvu {

void runtime_error(const char* message) {
  Machine& m = machine();
  Settings& s = settings();
  DebugEngine& e = debug_engine();
  if (s.debugging) {
    if (e.front_end != nullptr) e.front_end->report_begins();
  } else {
    std::fputc('\n', stdout);
  }
  std::printf("%s\n", message);
  if (s.debugging) std::printf("P-code file source line: %d\n", e.current_source_line);
  std::printf("pc = %-5d  sp = %-4d  mp = %-5d  np = %-5d  ep = %-5d  p = %-5d q = %-5d\n",
              static_cast<int16_t>(m.pc - 1), m.sp, m.mp, m.np, m.ep, m.p, m.q);
  s.countdown = static_cast<int16_t>(s.countdown - 1);
  if (s.countdown < 1) stop_process(1);
  if (s.debugging && e.front_end != nullptr) e.front_end->report_ends();
}

}  // namespace zuvu
