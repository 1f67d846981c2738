/*
 * Tests the first characters only: "/ab" is an option, "/abc" is not.
 */
#include "process/options.h"

namespace zuvu {

bool is_option(const char* arg) {
  if (arg[0] == '-') return true;
  return arg[0] == '/' && (arg[1] == '\0' || arg[2] == '\0' || arg[3] == '\0');
}

}  // namespace zuvu
