// The execution loop.
#pragma once

#include "machine/machine.h"

namespace zuvu {

// Runs from the current registers until pc passes 2000 (or the process ends inside).
void run(Machine& m);

// The same loop, stopping after `limit` instructions; returns how many ran. Built for the
// benchmark's instruction counts and the fuzz targets, so `run` pays nothing for counting.
long run_counted(Machine& m, long limit);

}  // namespace zuvu
