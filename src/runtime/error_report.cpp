#include "runtime/error_report.h"

#include <cstdio>

#include "console/screen.h"
#include "debugger/debugger.h"
#include "driver/exit.h"
#include "driver/settings.h"
#include "machine/machine.h"

namespace zuvu {

void runtime_error(const char* message) {
  Machine& m = machine();
  Settings& s = settings();
  if (s.debugging) {
    set_cursor(1, 1);
  } else {
    std::fputc('\n', stdout);
  }
  std::printf("%s\n", message);
  if (s.debugging) std::printf("P-code file source line: %d\n", debug_state().current_source_line);
  std::printf("pc = %-5d  sp = %-4d  mp = %-5d  np = %-5d  ep = %-5d  p = %-5d q = %-5d\n",
              static_cast<int16_t>(m.pc - 1), m.sp, m.mp, m.np, m.ep, m.p, m.q);
  s.countdown = static_cast<int16_t>(s.countdown - 1);
  if (s.countdown < 1) stop_process(1);
  if (s.debugging) {
    std::fflush(stdout);
    set_cursor(screen_state().output_column, screen_state().output_row);
  }
}

}  // namespace zuvu
