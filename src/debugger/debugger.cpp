// Placeholder debugger: lands with the debugger.
#include "debugger/debugger.h"

namespace zuvu {

DebugState& debug_state() {
  static DebugState instance;
  return instance;
}

void open_debugger(const char*, bool) {}
void refresh_debug_screen() {}
void line_hook(Machine&, int16_t) {}
void halt_screen() {}

}  // namespace zuvu
