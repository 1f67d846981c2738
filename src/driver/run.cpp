#include "driver/run.h"

#include <cstdio>

#include "console/screen.h"
#include "runtime/files.h"

namespace zuvu {

int end_run(const Stopped& stop) {
  close_all_files();
  std::fflush(stdout);
  restore_terminal();
  return stop.status & 0xff;
}

}  // namespace zuvu
