// The interpreter's runs: the loop of interp/loop.h in each mode a run may want.
#include "interp/exec.h"

#include "interp/loop.h"

namespace zuvu {

void run(State& st) {
  st.begin_tracking();
  for (bool switched = true; switched;) {
    switched = false;
    if (st.track.check_undefined)
      execute<false, true, true>(st, 0, nullptr, nullptr, switched);
    else if (st.track.wanted())
      execute<false, true, false>(st, 0, nullptr, nullptr, switched);
    else
      execute<false, false, false>(st, 0, nullptr, nullptr, switched);
  }
  st.track.active = false;
}

}  // namespace zuvu
