#include "driver/exit.h"

#include <cstdio>
#include <cstdlib>

#include "console/screen.h"
#include "runtime/files.h"

namespace zuvu {

void stop_process(int status) {
  close_all_files();
  std::fflush(stdout);
  restore_terminal();
  std::exit(status & 0xff);
}

}  // namespace zuvu
