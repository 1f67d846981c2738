#include "engine/engine.h"

#include <algorithm>
#include <iterator>

namespace zuvu {

void DebugEngine::line_mark(const Machine& m, int16_t q) {
  if (front_end == nullptr) return;
  front_end->safe_point();
  for (;;) {  // each pass looks at this same mark again, nothing executed in between
    const bool running = run_to_break_point || bypass_depth != 0;
    // Asked first on every pass, running or not: a pause request is consumed by the stop.
    const bool paused = front_end->pause_requested();
    const bool stop = paused || !running;
    // A bypassed call runs on, unseen.
    if (!stop && bypass_depth != 0) return;
    const long position = line_record_position(m, m.pc - 1, q);
    const SourceLine at{read_line_number(pcode, line_block, position), position};

    Command command = Command::kGoOn;
    if (stop) {
      run_to_break_point = false;
      StopReason reason = running       ? StopReason::kPause
                          : !entered    ? StopReason::kEntry
                          : bypass_mode ? StopReason::kBypassDone
                                        : StopReason::kStep;
      entered = true;
      command = front_end->stopped(reason, at);
    } else {  // a run to break points
      bool hit;
      if (one_shot_stop_line >= 0) {
        hit = one_shot_stop_line == at.line;
        if (hit) one_shot_stop_line = -1;
      } else {
        hit = is_break_point(at.line);
      }
      if (!hit) return;  // the run goes on
      run_to_break_point = false;
      command = front_end->stopped(StopReason::kBreakPoint, at);
    }

    switch (command) {
      case Command::kStep:
        bypass_depth = 0;
        bypass_mode = false;
        break;
      case Command::kStepOver:
        bypass_mode = true;
        if (bypass_depth != 0) {  // inside calls already: the bypass goes on from here
          front_end->resumed(std::nullopt);
          return;
        }
        break;
      case Command::kContinue:
        run_to_break_point = true;
        front_end->resumed(std::nullopt);
        return;
      case Command::kGoOn: break;
      case Command::kRunFree: return;
      case Command::kAgain: continue;
    }
    front_end->resumed(at);
    return;
  }
}

bool DebugEngine::only_some_marks_stop() const {
  // Without a front end line_mark returns at once. A bypass inside a call stops at the first
  // mark after its return, wherever that is.
  if (front_end == nullptr) return true;
  return run_to_break_point && bypass_depth == 0 && front_end->only_some_marks_stop();
}

bool DebugEngine::may_stop_at(int address, int16_t line) const {
  if (front_end == nullptr) return false;
  const bool hit = one_shot_stop_line >= 0 ? one_shot_stop_line == line : is_break_point(line);
  return hit || front_end->may_stop_at(address, line);
}

bool DebugEngine::is_break_point(int16_t line) const {
  for (int i = 0; i <= last_break_point && i < kBreakPoints; ++i) {
    if (break_points[i] == line) return true;
  }
  return false;
}

bool DebugEngine::add_break_point(int16_t line) {
  if (break_points_full()) return false;
  break_points[++last_break_point] = line;
  return true;
}

void DebugEngine::clear_break_points() {
  std::fill(std::begin(break_points), std::end(break_points), static_cast<int16_t>(-1));
  last_break_point = -1;
}

void DebugEngine::reset_run_state() {
  bypass_mode = false;
  bypass_depth = 0;
  clear_break_points();
  one_shot_stop_line = -1;
  run_to_break_point = false;
  entered = false;
}

}  // namespace zuvu
