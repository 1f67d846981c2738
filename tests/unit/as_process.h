// Runs a piece of a test as zuvu's main runs a program, for death tests: a stop ends the process
// through the stop routine with its status; returning without a stop ends it with status 255.
#pragma once

#include <cstdio>
#include <cstdlib>

#include "host/run.h"

namespace zuvu {

template <typename F>
[[noreturn]] void as_process(State& st, F&& f) {
  try {
    f();
  } catch (const Stopped& stop) {
    std::exit(end_run(st, stop));
  }
  std::fputs("returned without a stop\n", stderr);
  std::exit(255);
}

}  // namespace zuvu
