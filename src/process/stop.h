// The one stop routine: every early end of a run (an exhausted error countdown, a fatal load
// error, the user leaving the debugger) unwinds to the host that started it. A hlt ends the
// execution loop by returning (interp/exec.h), except where a caller asks for it as a stop.
#pragma once

namespace zuvu {

// What stop_process throws; the host catches it, ends the run (end_run) and reports the status.
struct Stopped {
  int status;
};

// Ends the run with the status: unwinds to the host, never returns.
[[noreturn]] void stop_process(int status);

}  // namespace zuvu
