// Setting a scalar variable of a stopped program, for both front ends: the new value is Pascal
// text of the variable's type (an integer, a real, a character, true or false, an enumeration
// constant). It is refused when it lies outside the type, or outside a range that the compiled
// code relies on there (a check it left out), and while the run record shows the past. A value
// set is defined, as after any store.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/state.h"
#include "symbols/symbols.h"

namespace zuvu {

// Stores the value `text` gives into the scalar of type `type` at `address`; false with why
// not in `error`.
bool set_value(State& st, const Symbols& s, uint16_t address, int type, std::string_view text,
               std::string& error);

}  // namespace zuvu
