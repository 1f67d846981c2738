// Where the adapter meets the interpreter: the state it runs, loading, the run with its status,
// and the debug engine's front-end hooks, which it attaches to a session.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "machine/machine.h"
#include "runtime/state.h"

namespace zuvu::dap {

struct Session;

std::unique_ptr<State> new_state();
Machine& machine_of(State& st);
const Machine& machine_of(const State& st);

// The session as the engine's front end: its should_stop answers the engine's pause poll at
// every mark, its on_stop serves the editor while the program waits.
std::unique_ptr<FrontEnd> make_front_end(Session& s);

// What a run is given besides its p-code file.
struct RunSettings {
  int argc = 0;
  char** argv = nullptr;
  int countdown = 1;
  const char* folder = nullptr;  // relative file names are taken there; null: the adapter's own
};

// Resets the state and loads the p-code file (named `name`) for a run shown by `front`; false
// when the load stops (its message is in the program's output, or in `error`).
bool load_program(State& st, FrontEnd& front, std::FILE* pcode, const char* name,
                  const RunSettings& run, std::string& error);
// Runs the loaded program to its end; its exit status.
int run_loaded(State& st);
// Ends a run cut short (closes the program's files); the status it reports.
int finish_run(State& st, int status);
// What a Pascal file variable (its key: the variable's byte address) is bound to: "'name'",
// "standard input" or "standard output", "'name' (no such file yet)" for a program parameter
// whose file is missing, or "not open".
std::string file_binding(State& st, uint16_t key);
// The line the run-time error report names.
void set_current_line(State& st, int line);

}  // namespace zuvu::dap
