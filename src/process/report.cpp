/*
 * Prefixes the text with the C library's short program name, without its directory.
 */
#include "process/report.h"

#include <errno.h>

#include <cstdio>

namespace zuvu {

void report_on_stderr(const std::string& text) {
  std::fflush(stdout);
  std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, text.c_str());
}

}  // namespace zuvu
