// Placeholder dispatcher: lands with the run-time services.
#include "runtime/stdprocs.h"

namespace zuvu {

void call_standard_procedure(Machine&) {}

}  // namespace zuvu
