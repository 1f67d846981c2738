// The execution loop.
#pragma once

#include "runtime/state.h"

namespace zuvu {

// Runs from the current registers until pc passes 2000 (or a stop unwinds out of it).
void run(State& st);

// Called before each instruction of a counted run with the address about to be fetched; the
// machine's sp, mp and ep are the loop's at that point.
using StepHook = void (*)(void* data, int pc);

// The same loop, stopping after `limit` instructions; returns how many ran. Built for the
// benchmark's instruction counts, its sequence profile (`hook`) and the fuzz targets, so `run`
// pays nothing for counting.
long run_counted(State& st, long limit, StepHook hook = nullptr, void* hook_data = nullptr);

}  // namespace zuvu
