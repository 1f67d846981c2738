// The interpreter's loop, tracked mode (interp/modes.h).
#include "interp/loop.h"
#include "interp/modes.h"

namespace zuvu {

long loop_tracked(State& st, bool& switched) {
  return execute<false, true, false>(st, 0, nullptr, nullptr, switched);
}

}  // namespace zuvu
