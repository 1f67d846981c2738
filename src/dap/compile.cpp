/*
 * Runs the compiler as a child process and gathers everything it prints, on both output streams,
 * through one pipe. compile_pascal spawns it, reads until the pipe ends, then collects the exit
 * status; only a normal exit with status 0 counts as success. Output is appended to diagnostics,
 * so warnings remain there even on success.
 */
#include "dap/compile.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "process/sibling.h"

extern char** environ;

namespace zuvu::dap {

std::string compiler_path() {
  std::string sibling = sibling_program("zuvu-pc");
  return sibling.empty() ? "zuvu-pc" : sibling;
}

bool compile_pascal(const std::string& compiler, const std::string& source,
                    const std::string& pcode, bool undefined_marks, std::string& diagnostics) {
  int pipe_fds[2];
  if (pipe2(pipe_fds, O_CLOEXEC) != 0) {
    diagnostics = std::string("cannot run the compiler: ") + std::strerror(errno);
    return false;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], STDERR_FILENO);
  std::vector<std::string> args = {compiler, "-o", pcode, source};
  // Must come before argv is built, since inserting moves the strings that argv points into. The
  // order becomes compiler, --undefined, -o, pcode, source.
  if (undefined_marks) args.insert(args.begin() + 1, "--undefined");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  // A compiler named with a slash runs as named; otherwise PATH finds it.
  int failed = compiler.find('/') != std::string::npos
                   ? posix_spawn(&pid, compiler.c_str(), &actions, nullptr, argv.data(), environ)
                   : posix_spawnp(&pid, compiler.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent's write end has to go before the read loop, or the pipe would never report its end.
  close(pipe_fds[1]);
  if (failed != 0) {
    close(pipe_fds[0]);
    // posix_spawn returns its error number instead of setting errno.
    diagnostics = "cannot run " + compiler + ": " + std::strerror(failed);
    return false;
  }
  char buffer[4096];
  for (;;) {
    ssize_t n = read(pipe_fds[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    // Past 1 MiB the text is discarded but reading goes on, so the child never blocks on a full
    // pipe.
    if (diagnostics.size() < (1 << 20)) diagnostics.append(buffer, static_cast<size_t>(n));
  }
  close(pipe_fds[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
  if (diagnostics.empty()) diagnostics = compiler + " failed";
  return false;
}

}  // namespace zuvu::dap
