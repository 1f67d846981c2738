// The counted loop, checked mode (interp/modes.h).
#include "interp/loop.h"
#include "interp/modes.h"

namespace zuvu {

long loop_counted_checked(State& st, long limit, StepHook hook, void* hook_data, bool& switched) {
  return execute<true, true, true>(st, limit, hook, hook_data, switched);
}

}  // namespace zuvu
