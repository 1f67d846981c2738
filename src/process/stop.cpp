/*
 * Throws instead of exiting, so destructors run up to the host's catch.
 */
#include "process/stop.h"

namespace zuvu {

void stop_process(int status) {
  throw Stopped{status};
}

}  // namespace zuvu
