// The one line that names a run-time error's cause, for standard error and the editor adapter:
// with debug symbols in the GNU form, "prog.pas:12:9: run-time error: index 11 is outside
// 1..10 of a"; without them "run-time error in line 12: Number expected in input.".
#pragma once

#include <string>

#include "symbols/symbols.h"

namespace zuvu {

struct State;

struct ErrorCause {
  bool located = false;  // the text starts with the source file, line and column
  std::string text;
};

// For the error being reported (the failing instruction at pc - 1, registers current).
ErrorCause describe_run_time_error(const State& st, const Symbols& symbols, const char* message);
// The same, the symbols read from the run's p-code file.
ErrorCause describe_run_time_error(const State& st, const char* message);

}  // namespace zuvu
