// External procedures run as child programs.
#pragma once

#include <cstdint>

#include "machine/machine.h"

namespace zuvu {

// cxp: result type code t, n argument cells at sp + 1 .. sp + n, program name in string cell q.
void external_call(Machine& m, int t, int n, int16_t q);

}  // namespace zuvu
