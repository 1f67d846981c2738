// The counted loop, tracked mode (interp/modes.h).
#include "interp/loop.h"
#include "interp/modes.h"

namespace zuvu {

long loop_counted_tracked(State& st, long limit, StepHook hook, void* hook_data, bool& switched) {
  return execute<true, true, false>(st, limit, hook, hook_data, switched);
}

}  // namespace zuvu
