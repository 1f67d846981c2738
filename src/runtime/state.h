// The whole interpreter state: the machine, the settings, the files table, the external
// procedures' stream records and the debug engine. A host owns one, passes it to everything that
// runs a program, and resets it to run another.
#pragma once

#include "engine/engine.h"
#include "machine/machine.h"
#include "process/settings.h"
#include "runtime/external.h"
#include "runtime/files.h"
#include "runtime/tracking.h"

namespace zuvu {

struct State {
  Machine machine;
  Settings settings;
  FilesTable files;
  ExternalState external;
  DebugEngine engine;
  Tracking track;

  // Nothing is mapped or opened until the first reset(), which a host calls before each run.
  State() = default;
  State(const State&) = delete;
  State& operator=(const State&) = delete;

  // As before a first run: the Pascal streams still open are closed (their files kept), the
  // memory, code and registers zeroed, the settings and the debugger's run state as new.
  void reset();
  // Called as the run (re)enters the loop: the first time, undefined values are checked as
  // the settings say, and the defined bits start out: the stack and heap cells undefined, the
  // constant tables and the interpreter's area above the store defined.
  void begin_tracking();

  // Every write to the store in a tracked run, before the bytes change (runtime/tracking.h).
  void note_write(uint16_t at, int length) {
    if (!track.active) return;
    if (track.observer_count != 0) [[unlikely]]
      track.notify(at, length);
    if (track.check_undefined) defined_bits::set(track.defined, at, length, true);
  }
};

}  // namespace zuvu
