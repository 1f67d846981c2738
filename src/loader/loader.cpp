// Placeholder loader.
#include "loader/loader.h"

#include <cstdlib>

#include "driver/exit.h"
#include "driver/settings.h"

namespace zuvu {

void load(Machine&, std::FILE*) {}

void fatal_stop(const char* message, const char* tag) {
  std::printf("\n%s\n", message);
  if (settings().trace) std::printf("\n%s\n", tag);
  std::printf("FATAL ERROR.\n");
  stop_process(1);
}

}  // namespace zuvu
