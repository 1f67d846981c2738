// The loader: reads a p-code file's two sections into the code array and constant tables.
#pragma once

#include <cstdio>
#include <string>

#include "machine/machine.h"
#include "process/settings.h"
#include "process/stop.h"

namespace zuvu {

// Where each constant table's top stood when the load ended: its used cells lie below.
struct TableTops {
  int integers, reals, sets, bounds, strings;
};

// Assembles the whole file; a malformed file ends the run with status 1. With the file's name,
// a failure also gets one line on standard error: "zuvu: NAME:LINE: reason". The settings
// say whether the progress dots show (quiet) and whether a fatal stop shows its tag (trace).
TableTops load(Machine& m, std::FILE* file, const Settings& settings, const char* name = nullptr);

// What a fatal load error unwinds with: a stop with status 1 that carries the reason for the
// line on standard error (empty: derived from the message), and the fatal stop's message and
// location tag, which the load prints on standard output on its way out (none: printed already).
struct LoadFailure : Stopped {
  std::string reason;
  const char* message = nullptr;
  const char* tag = nullptr;
};

// The loader's fatal stop: message, location tag when tracing, "FATAL ERROR.", all on standard
// output; reason is what the standard error line says (by default the message).
[[noreturn]] void fatal_stop(const char* message, const char* tag, const std::string& reason = "");

// The p-code file named on the command line cannot be opened (errno error): the fatal stop's
// report, and the line on standard error with the name and the reason.
[[noreturn]] void unopenable_pcode_file(const char* name, int error, bool trace);

// Bytes as the debugger's screen shows them: unprintable ones never reach a terminal raw.
std::string shown_bytes(const char* bytes, int n);

}  // namespace zuvu
