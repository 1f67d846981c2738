// Operating-system commands: one command from the program (standard procedure sys), or, for an
// empty text, the interactive prompt of the debugger's key o.
#pragma once

#include <cstdint>

namespace zuvu {

struct State;

// Runs the text through the command shell, or opens the prompt when it is empty; returns the
// command's status (for the prompt, the last command's, 0 when none ran). The screen is
// cleared afterwards by the console layer.
int16_t os_command(State& st, const char* text);

// The status of a finished shell run as the user knows it: the exit code, 128 + the signal
// number for a command killed by a signal, -1 when no shell could be started.
int16_t shell_status(int wait_status);

}  // namespace zuvu
