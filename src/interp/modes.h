// The loop of interp/loop.h in each of its modes, each instantiated in a file of its own
// (exec_*.cpp): one translation unit holding several of these large functions takes the
// compilers many times as long as the units apart, and apart they build in parallel.
#pragma once

#include "interp/exec.h"

namespace zuvu {

long loop_plain(State& st, bool& switched);
long loop_tracked(State& st, bool& switched);
long loop_checked(State& st, bool& switched);  // no write observers
long loop_checked_observed(State& st, bool& switched);

long loop_counted_plain(State& st, long limit, StepHook hook, void* hook_data, bool& switched);
long loop_counted_tracked(State& st, long limit, StepHook hook, void* hook_data, bool& switched);
long loop_counted_checked(State& st, long limit, StepHook hook, void* hook_data, bool& switched);

}  // namespace zuvu
