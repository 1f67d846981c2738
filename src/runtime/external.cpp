// Placeholder external call: lands with external procedures.
#include "runtime/external.h"

namespace zuvu {

void external_call(Machine&, int, int, int16_t) {}
void pass_file_to_external(Machine&) {}

}  // namespace zuvu
