#include "host/run.h"

#include <cstdio>

#include "console/screen.h"
#include "interp/exec.h"
#include "process/signals.h"
#include "runtime/files.h"
#include "runtime/state.h"

namespace zuvu {

int end_run(State& st, const Stopped& stop) {
  stop_zone = kZoneService;  // a signal now waits until the streams are closed
  close_all_files(st);
  restore_terminal();
  // A run stopped by a signal ends by it; what went to the broken pipe is of course lost.
  end_by_pending_signal();
  // Output lost at the very end would otherwise pass for success: one line per stream, and
  // status 1 unless the program already ended with a failure of its own.
  int status = stop.status & 0xff;
  if (report_lost_output(st) && status == 0) status = 1;
  return status;
}

int run_program(State& st) {
  Stopped end{0};
  try {
    st.machine.start_registers();
    define_standard_files(st);
    if (run_to_end(st)) end = Stopped{st.machine.halt_status};
  } catch (const Stopped& stop) {
    end = stop;
  }
  return end_run(st, end);
}

}  // namespace zuvu
