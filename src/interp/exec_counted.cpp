// Counted runs, for the tools and tests that count or profile instructions: the loop of
// interp/loop.h counting.
#include "interp/exec.h"
#include "interp/modes.h"
#include "process/stop.h"

namespace zuvu {

long run_counted(State& st, long limit, StepHook hook, void* hook_data) {
  st.begin_tracking();
  long count = 0;
  for (bool switched = true; switched && count < limit;) {
    switched = false;
    if (st.track.check_undefined)
      count += loop_counted_checked(st, limit - count, hook, hook_data, switched);
    else if (st.track.wanted())
      count += loop_counted_tracked(st, limit - count, hook, hook_data, switched);
    else
      count += loop_counted_plain(st, limit - count, hook, hook_data, switched);
  }
  st.track.active = false;
  if (st.machine.halted) stop_process(st.machine.halt_status);
  return count;
}

}  // namespace zuvu
