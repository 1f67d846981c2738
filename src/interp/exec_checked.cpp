// The interpreter's loop, checked mode without write observers (interp/modes.h).
#include "interp/loop.h"
#include "interp/modes.h"

namespace zuvu {

long loop_checked(State& st, bool& switched) {
  return execute<false, false, true>(st, 0, nullptr, nullptr, switched);
}

}  // namespace zuvu
