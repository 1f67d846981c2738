// Recognition of the command line's options, shared by the driver and the file binding.
#pragma once

namespace zuvu {

// True when the argument is an option: '-' and a letter, or '/' and a letter with at most one
// further character (a longer '/' argument is an absolute path).
bool is_option(const char* arg);

}  // namespace zuvu
