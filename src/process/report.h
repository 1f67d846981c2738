// The one line on standard error that a failure gets besides the system's own report.
#pragma once

#include <string>

namespace zuvu {

// Writes "NAME: text" and a line end to standard error, NAME being the program's name (zuvu,
// zuvu-list), after flushing standard output so that the report there comes first.
void report_on_stderr(const std::string& text);

}  // namespace zuvu
