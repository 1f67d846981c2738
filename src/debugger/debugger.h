// The debugger's entry points that the driver, the interpreter and the services call.
#pragma once

#include <cstdint>

#include "machine/machine.h"

namespace zuvu {

constexpr int kBreakPoints = 16;

struct DebugState {
  bool bypass_mode = false;
  int bypass_depth = 0;  // never below 0
  bool run_to_break_point = false;
  int16_t one_shot_stop_line = -1;
  int16_t break_points[kBreakPoints] = {-1, -1, -1, -1, -1, -1, -1, -1,
                                        -1, -1, -1, -1, -1, -1, -1, -1};
  int last_break_point = -1;
  int16_t current_source_line = 0;
  void reset() { *this = DebugState{}; }
};

DebugState& debug_state();

// Starts the debugger (redraw false) or redraws its whole screen (redraw true, name null).
void open_debugger(const char* name, bool redraw);
void refresh_debug_screen();
// Called by every source-line mark; returns at once while debugging is off.
void line_hook(Machine& m, int16_t q);
// The halt instruction's screen work while debugging: a two-second pause and a clear.
void halt_screen();

}  // namespace zuvu
