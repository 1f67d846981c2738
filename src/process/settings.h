// The settings of a run, read from the command line by the driver.
#pragma once

#include <cstdint>
#include <cstdio>

namespace zuvu {

struct Settings {
  bool debugging = true;
  bool trace = false;
  bool quiet = false;  // no banner, no load progress: the run is a clean filter
  // Failures also get the usual one line on standard error; set by the executables, left off
  // by hosts that run many programs (the fuzz targets).
  bool failure_lines = false;
  int16_t countdown = 1;  // run-time errors left before the run ends
  // Undefined values checked: /u 1, /u- 0, -1 not asked (a front end with symbols may choose).
  int8_t check_undefined = -1;
  std::FILE* pcode = nullptr;
  int pcode_arg = -1;  // index of the p-code file argument, -1 for none
  int argc = 0;
  char** argv = nullptr;
  // The folder the program's relative file names and the commands it starts are taken in; null
  // for the process's own. A host that runs programs in-process gives each its folder this way,
  // leaving the process's current folder alone.
  const char* folder = nullptr;
  // /r: a debugged run of a file with debug symbols is recorded for stepping backwards. Off by
  // default: a recorded run sees every mark and notes every store write (6 to 12 times the time
  // of /d- to a far break point, and up to the record's cap in memory).
  bool record = false;

  void reset() { *this = Settings{}; }
};

}  // namespace zuvu
