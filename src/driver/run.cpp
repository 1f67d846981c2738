#include "driver/run.h"

#include <cstdio>

#include "console/screen.h"
#include "process/signals.h"
#include "runtime/files.h"

namespace zuvu {

int end_run(const Stopped& stop) {
  stop_zone = kZoneService;  // a signal now waits until the streams are closed
  close_all_files();
  restore_terminal();
  // A run stopped by a signal ends by it; what went to the broken pipe is of course lost.
  end_by_pending_signal();
  // Output lost at the very end would otherwise pass for success: one line per stream, and
  // status 1 unless the program already ended with a failure of its own.
  int status = stop.status & 0xff;
  if (report_lost_output() && status == 0) status = 1;
  return status;
}

}  // namespace zuvu
