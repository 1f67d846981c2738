// The loader: reads a p-code file's two sections into the code array and constant tables.
#pragma once

#include <cstdio>

#include "machine/machine.h"

namespace zuvu {

// Where each constant table's top stood when the load ended: its used cells lie below.
struct TableTops {
  int integers, reals, sets, bounds, strings;
};

// Assembles the whole file; a malformed file ends the process with status 1.
TableTops load(Machine& m, std::FILE* file);

// The loader's and driver's fatal stop: message, location tag when tracing, "FATAL ERROR.".
[[noreturn]] void fatal_stop(const char* message, const char* tag);

}  // namespace zuvu
