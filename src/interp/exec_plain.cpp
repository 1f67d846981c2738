// The interpreter's loop, plain mode (interp/modes.h).
#include "interp/loop.h"
#include "interp/modes.h"

namespace zuvu {

long loop_plain(State& st, bool& switched) {
  return execute<false, false, false>(st, 0, nullptr, nullptr, switched);
}

}  // namespace zuvu
