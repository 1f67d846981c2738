// The host interface that zuvu, the debug adapter and the tests stand on: run a loaded program
// and end a run, the end of the one stop routine.
#pragma once

#include "process/stop.h"
#include "runtime/state.h"

namespace zuvu {

// Flushes and closes the Pascal streams, flushes standard output and puts the terminal back, in
// that order, then reports on standard error each stream whose last output could not be
// written; returns the status as the process reports it (its low 8 bits), 1 when output was
// lost and the status was 0.
int end_run(State& st, const Stopped& stop);

// Runs the program loaded into the state from its start (registers, Input and Output, the
// execution loop) and ends the run as above; returns the status, 0 for a run that falls off
// the end of its code.
int run_program(State& st);

}  // namespace zuvu
