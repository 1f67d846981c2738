// The interpreter's runs: the loop of interp/loop.h in each mode a run may want.
#include "interp/exec.h"

#include "interp/modes.h"
#include "process/stop.h"

namespace zuvu {

bool run_to_end(State& st) {
  st.begin_tracking();
  for (bool switched = true; switched;) {
    switched = false;
    if (st.track.check_undefined && st.track.observer_count != 0)
      loop_checked_observed(st, switched);
    else if (st.track.check_undefined)
      loop_checked(st, switched);
    else if (st.track.wanted())
      loop_tracked(st, switched);
    else
      loop_plain(st, switched);
  }
  st.track.active = false;
  return st.machine.halted;
}

void run(State& st) {
  if (run_to_end(st)) stop_process(st.machine.halt_status);
}

}  // namespace zuvu
