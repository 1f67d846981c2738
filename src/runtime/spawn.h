// Starting a child program and waiting for it, as a shell waits for a foreground command.
#pragma once

#include <spawn.h>

#include <initializer_list>

namespace zuvu {

struct SpawnResult {
  int error = 0;        // posix_spawn's error number; 0 when the child was started
  int wait_status = 0;  // waitpid's status of the ended child; -1 when it could not be waited for
};

// Starts `path` (no search of PATH) with `argv` in `folder` (null: the interpreter's own): the
// signals in `defaults` take their default action in the child and none is blocked there; the
// interpreter ignores the terminal's interrupt and quit keys until the child has ended, so they
// reach the child alone. The change of folder is added to `actions` when there are any.
SpawnResult spawn_and_wait(const char* path, char* const argv[],
                           posix_spawn_file_actions_t* actions, const char* folder,
                           std::initializer_list<int> defaults);

}  // namespace zuvu
