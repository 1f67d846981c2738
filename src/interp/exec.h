// The execution loop.
#pragma once

#include "machine/machine.h"

namespace zuvu {

// Runs from the current registers until pc passes 2000 (or the process ends inside).
void run(Machine& m);

}  // namespace zuvu
