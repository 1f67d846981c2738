/*
 * Closes the streams first, while the files table still holds them.
 */
#include "runtime/state.h"

namespace zuvu {

void State::reset() {
  close_all_files(*this);
  files.reset();
  machine.reset();
  settings.reset();
  external.reset();
  engine.reset();
}

}  // namespace zuvu
