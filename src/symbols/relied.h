// The ranges the compiled code relies on (the symbols' `range` records): which of them hold for
// a value in the store as the stopped program stands.
#pragma once

#include <cstdint>

#include "machine/machine.h"
#include "symbols/symbols.h"

namespace zuvu {

// The range the compiled code relies on for the scalar of type `type` at `address`: the
// intersection of every record that covers it from one of the active frames (a for loop's
// while a frame runs its body). False when none does.
bool relied_range(const Symbols& s, const Machine& m, uint16_t address, int type, long& lo,
                  long& hi);

}  // namespace zuvu
