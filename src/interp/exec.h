// The execution loop.
#pragma once

#include "runtime/state.h"

namespace zuvu {

// Runs from the current registers until pc passes 2000 or a hlt ends the run (then true, the
// status in machine.halt_status); every other early end (a run-time error, the user leaving)
// unwinds out of it as a stop.
bool run_to_end(State& st);
// The same, a hlt's status a stop too (stop_process), for callers that take every end so.
void run(State& st);

// Called before each instruction of a counted run with the address about to be fetched; the
// machine's sp, mp and ep are the loop's at that point.
using StepHook = void (*)(void* data, int pc);

// The same loop, stopping after `limit` instructions; returns how many ran. Built for the
// benchmark's instruction counts, its sequence profile (`hook`) and the fuzz targets, so `run`
// pays nothing for counting. A hlt is a stop (stop_process).
long run_counted(State& st, long limit, StepHook hook = nullptr, void* hook_data = nullptr);

}  // namespace zuvu
