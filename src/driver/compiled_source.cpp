#include "driver/compiled_source.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>
#include <vector>

#include "process/options.h"
#include "process/report.h"
#include "process/sibling.h"

extern char** environ;

namespace zuvu {

int pascal_source_argument(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    size_t n = std::strlen(arg);
    if (is_option(arg) || n < 5) continue;
    std::string tail(arg + n - 4);
    for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (tail == ".pas") return i;
  }
  return -1;
}

namespace {

// Runs zuvu-pc on the source with its standard output into `out` and its standard error left
// as ours, so that its diagnostics reach the user as it writes them; its exit status, or -1
// with the report made when it could not run or did not end by itself.
int run_compiler(const std::string& compiler, const char* source, bool undefined_marks, int out) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out, STDOUT_FILENO);
  std::vector<std::string> args = {compiler};
  if (undefined_marks) args.push_back("--undefined");
  args.insert(args.end(), {"-o", "-", source});
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::fflush(stdout);  // the banner before the compiler's messages
  pid_t pid = -1;
  int failed = posix_spawn(&pid, compiler.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) {
    report_on_stderr(std::string(source) + ": cannot run " + compiler + ": " +
                     std::strerror(failed));
    return -1;
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) {
      report_on_stderr(std::string(source) + ": lost the compiler: " + std::strerror(errno));
      return -1;
    }
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  report_on_stderr(std::string(source) + ": " + compiler + " ended by signal " +
                   std::to_string(WTERMSIG(status)) + " (" + strsignal(WTERMSIG(status)) + ")");
  return -1;
}

}  // namespace

std::FILE* compile_in_memory(const char* source, bool undefined_marks) {
  std::string folder;
  std::string compiler = sibling_program("zuvu-pc", &folder);
  if (compiler.empty()) {
    report_on_stderr(std::string(source) + ": cannot be compiled: zuvu-pc is not in " + folder +
                     ", beside zuvu");
    return nullptr;
  }
  int fd = memfd_create("zuvu-pcode", MFD_CLOEXEC);
  if (fd < 0) {
    report_on_stderr(std::string(source) +
                     ": cannot keep the compiled program: " + std::strerror(errno));
    return nullptr;
  }
  // A failed compilation has said why on standard error.
  if (run_compiler(compiler, source, undefined_marks, fd) != 0) {
    close(fd);
    return nullptr;
  }
  std::FILE* stream = lseek(fd, 0, SEEK_SET) == 0 ? fdopen(fd, "r") : nullptr;
  if (stream == nullptr) {
    report_on_stderr(std::string(source) +
                     ": cannot keep the compiled program: " + std::strerror(errno));
    close(fd);
  }
  return stream;
}

}  // namespace zuvu
