// The standard-procedure dispatcher behind csp.
#pragma once

#include "machine/machine.h"

namespace zuvu {

struct State;

// Carries out standard procedure q (variant p) of the current instruction.
void call_standard_procedure(State& st);

}  // namespace zuvu
