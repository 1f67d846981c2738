// The interpreter's loop, checked mode with write observers (interp/modes.h).
#include "interp/loop.h"
#include "interp/modes.h"

namespace zuvu {

long loop_checked_observed(State& st, bool& switched) {
  return execute<false, true, true>(st, 0, nullptr, nullptr, switched);
}

}  // namespace zuvu
