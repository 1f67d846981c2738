// The debug engine: the run state of stepping, bypassing calls and runs to break points, told
// of every call and return by the interpreter. It holds no terminal code; what the user sees is
// a front end's business, reached through the FrontEnd interface.
#pragma once

#include <cstdint>

namespace zuvu {

constexpr int kBreakPoints = 16;

// What the interpreter and the run-time services tell whoever shows the run. Every operation
// has a default that does nothing, so a front end implements only what it shows.
struct FrontEnd {
  virtual ~FrontEnd() = default;
  // A shell command or a child program ran and may have drawn over the screen.
  virtual void screen_disturbed() {}
  // A standard procedure read or wrote Input or Output.
  virtual void console_used() {}
  // Around a standard procedure on Input, which may wait for what the user types.
  virtual void input_begins() {}
  virtual void input_ends() {}
  // Around the run-time error report, which writes to standard output.
  virtual void report_begins() {}
  virtual void report_ends() {}
};

struct DebugEngine {
  bool bypass_mode = false;
  int bypass_depth = 0;  // calls entered since the bypass began, never below 0
  bool run_to_break_point = false;
  int16_t one_shot_stop_line = -1;
  int16_t break_points[kBreakPoints] = {-1, -1, -1, -1, -1, -1, -1, -1,
                                        -1, -1, -1, -1, -1, -1, -1, -1};
  int last_break_point = -1;
  int16_t current_source_line = 0;  // the line the error report names
  FrontEnd* front_end = nullptr;

  // The interpreter's calls (cup, cupt) and returns (ret, except the frame-keeping forms).
  void note_call() {
    if (bypass_mode) ++bypass_depth;
  }
  void note_return() {
    if (bypass_mode && bypass_depth > 0) --bypass_depth;
  }
  bool is_break_point(int16_t line) const;
  // Forgets the run state (not the front end): stepping, no break points.
  void reset_run_state();
  void reset() { *this = DebugEngine{}; }
};

// The front end's hooks, doing nothing while none is attached.
inline void screen_disturbed(DebugEngine& e) {
  if (e.front_end != nullptr) e.front_end->screen_disturbed();
}
inline void console_used(DebugEngine& e) {
  if (e.front_end != nullptr) e.front_end->console_used();
}
inline void input_begins(DebugEngine& e) {
  if (e.front_end != nullptr) e.front_end->input_begins();
}
inline void input_ends(DebugEngine& e) {
  if (e.front_end != nullptr) e.front_end->input_ends();
}

}  // namespace zuvu
