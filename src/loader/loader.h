// The loader: reads a p-code file's two sections into the code array and constant tables.
#pragma once

#include <cstdio>

#include "machine/machine.h"

namespace zuvu {

// Assembles the whole file; a malformed file ends the process with status 1.
void load(Machine& m, std::FILE* file);

// The loader's and driver's fatal stop: message, location tag when tracing, "FATAL ERROR.".
[[noreturn]] void fatal_stop(const char* message, const char* tag);

}  // namespace zuvu
