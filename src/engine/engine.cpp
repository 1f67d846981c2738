#include "engine/engine.h"

#include <algorithm>
#include <iterator>

namespace zuvu {

bool DebugEngine::is_break_point(int16_t line) const {
  for (int i = 0; i <= last_break_point && i < kBreakPoints; ++i) {
    if (break_points[i] == line) return true;
  }
  return false;
}

void DebugEngine::reset_run_state() {
  bypass_mode = false;
  bypass_depth = 0;
  std::fill(std::begin(break_points), std::end(break_points), static_cast<int16_t>(-1));
  last_break_point = -1;
  one_shot_stop_line = -1;
  run_to_break_point = false;
}

}  // namespace zuvu
