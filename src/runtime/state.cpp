#include "runtime/state.h"

#include <cstring>

namespace zuvu {

void State::reset() {
  close_all_files(*this);
  files.reset();
  machine.reset();
  settings.reset();
  external.reset();
  engine.reset();
  track.reset();
}

void State::begin_tracking() {
  if (track.bits_ready) return;
  track.bits_ready = true;
  track.check_undefined = settings.check_undefined == 1;
  if (!track.check_undefined) return;
  track.defined = machine.mem + kDefinedOffset;
  std::memset(track.defined, 0xff, kDefinedRegion);  // nothing defined, the spare bytes too
  machine.defined = track.defined;
  defined_bits::set(track.defined, 0, kMemoryBytes, true);
  defined_bits::set(track.defined, 0, cell_address(kHeapTop + 1), false);
  // The standard files' cell: their keys and state, set before the run.
  defined_bits::set(track.defined, kStandardFilesCell * 8, 8, true);
}

}  // namespace zuvu
