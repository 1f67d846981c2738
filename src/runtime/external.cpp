// Placeholder external call: lands with external procedures.
#include "runtime/external.h"

namespace zuvu {

void external_call(Machine&, int, int, int16_t) {}

}  // namespace zuvu
