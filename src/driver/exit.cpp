/*
 * Ends the process in a fixed order: files and terminal first, then the handler if set, otherwise
 * exit.
 */
#include "driver/exit.h"

#include <cstdio>
#include <cstdlib>

#include "console/screen.h"
#include "runtime/files.h"

namespace zuvu {

namespace {
StopHandler stop_handler = nullptr;
}

void set_stop_handler(StopHandler handler) { stop_handler = handler; }

void stop_process(int status) {
  close_all_files();
  std::fflush(stdout);
  restore_terminal();
  if (stop_handler != nullptr) stop_handler(status);
  // Only the low 8 bits remain: 256 becomes 0.
  std::exit(status & 0xff);
}

}  // namespace zuvu
