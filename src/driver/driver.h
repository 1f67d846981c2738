// The program's entry: banner, options, load, start-up and the execution loop.
#pragma once

namespace zuvu {

// Returns only when the execution loop runs past the end of the code array.
int zuvu_main(int argc, char** argv);

// True when the argument is an option: '-' and a letter, or '/' and a letter with at most one
// further character (a longer '/' argument is an absolute path).
bool is_option(const char* arg);

}  // namespace zuvu
