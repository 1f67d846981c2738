// Placeholder loop: lands with the interpreter.
#include "interp/exec.h"

namespace zuvu {

void run(Machine&) {}

}  // namespace zuvu
