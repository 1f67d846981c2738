#include "driver/run.h"

#include <cstdio>

#include "console/screen.h"
#include "runtime/files.h"

namespace zuvu {

int end_run(const Stopped& stop) {
  close_all_files();
  restore_terminal();
  // Output lost at the very end would otherwise pass for success: one line per stream, and
  // status 1 unless the program already ended with a failure of its own.
  int status = stop.status & 0xff;
  if (report_lost_output() && status == 0) status = 1;
  return status;
}

}  // namespace zuvu
