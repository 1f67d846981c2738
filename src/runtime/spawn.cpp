/*
 * Starts a child through posix_spawn and blocks until it ends, giving a failed start in `error`
 * and the child's end in `wait_status`. Folder and signal settings are gathered first; the
 * parent's interrupt and quit handling is then replaced around the start and the wait, and put
 * back on either outcome.
 */
#include "runtime/spawn.h"

#include <errno.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zuvu {

SpawnResult spawn_and_wait(const char* path, char* const argv[],
                           posix_spawn_file_actions_t* actions, const char* folder,
                           std::initializer_list<int> defaults) {
  SpawnResult result;
  posix_spawn_file_actions_t own;
  bool own_actions = false;
  if (folder != nullptr) {
    if (actions == nullptr) {
      if ((result.error = posix_spawn_file_actions_init(&own)) != 0) return result;
      actions = &own;
      own_actions = true;
    }
    // Spawn actions run in order, so relative names in the caller's earlier actions still resolve
    // against the old folder.
    if ((result.error = posix_spawn_file_actions_addchdir_np(actions, folder)) != 0) {
      if (own_actions) posix_spawn_file_actions_destroy(&own);
      return result;
    }
  }
  posix_spawnattr_t attr;
  if ((result.error = posix_spawnattr_init(&attr)) != 0) {
    if (own_actions) posix_spawn_file_actions_destroy(&own);
    return result;
  }
  sigset_t to_default, none;
  sigemptyset(&to_default);
  // An ignored signal stays ignored in a new program, so SIGINT and SIGQUIT, ignored below, act on
  // the child only when `defaults` lists them.
  for (int sig : defaults) sigaddset(&to_default, sig);
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attr, &to_default);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

  struct sigaction ignore = {}, old_interrupt, old_quit;
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGINT, &ignore, &old_interrupt);
  sigaction(SIGQUIT, &ignore, &old_quit);

  pid_t pid;
  result.error = posix_spawn(&pid, path, actions, &attr, argv, environ);
  if (result.error == 0) {
    // A handled signal can end the wait with EINTR; giving up then would leave the child unreaped.
    while (waitpid(pid, &result.wait_status, 0) < 0) {
      if (errno != EINTR) {
        result.wait_status = -1;
        break;
      }
    }
  }

  sigaction(SIGINT, &old_interrupt, nullptr);
  sigaction(SIGQUIT, &old_quit, nullptr);
  posix_spawnattr_destroy(&attr);
  if (own_actions) posix_spawn_file_actions_destroy(&own);
  return result;
}

}  // namespace zuvu
