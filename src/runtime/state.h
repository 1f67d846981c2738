// The whole interpreter state: the machine, the settings, the files table, the external
// procedures' stream records and the debug engine. A host owns one, passes it to everything that
// runs a program, and resets it to run another.
#pragma once

#include "engine/engine.h"
#include "machine/machine.h"
#include "process/settings.h"
#include "runtime/external.h"
#include "runtime/files.h"

namespace zuvu {

struct State {
  Machine machine;
  Settings settings;
  FilesTable files;
  ExternalState external;
  DebugEngine engine;

  // Nothing is mapped or opened until the first reset(), which a host calls before each run.
  State() = default;
  State(const State&) = delete;
  State& operator=(const State&) = delete;

  // As before a first run: the Pascal streams still open are closed (their files kept), the
  // memory, code and registers zeroed, the settings and the debugger's run state as new.
  void reset();
};

}  // namespace zuvu
