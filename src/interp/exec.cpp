// Placeholder loop: lands with the interpreter.
#include "interp/exec.h"

namespace zuvu {

void run(Machine&) {}
long run_counted(Machine&, long) { return 0; }

}  // namespace zuvu
