// The counted loop, plain mode (interp/modes.h).
#include "interp/loop.h"
#include "interp/modes.h"

namespace zuvu {

long loop_counted_plain(State& st, long limit, StepHook hook, void* hook_data, bool& switched) {
  return execute<true, false, false>(st, limit, hook, hook_data, switched);
}

}  // namespace zuvu
