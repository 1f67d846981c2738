#include "dap/program_io.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace zuvu::dap {

namespace {

std::string drain(int fd) {
  std::string bytes;
  if (fd < 0) return bytes;
  char buffer[65536];
  off_t at = 0;
  for (;;) {
    ssize_t n = pread(fd, buffer, sizeof buffer, at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    bytes.append(buffer, static_cast<size_t>(n));
    at += n;
  }
  if (at > 0) {
    // The descriptor's offset is shared with 0/1/2 (one open file): back to the start.
    if (ftruncate(fd, 0) != 0) return bytes;
    lseek(fd, 0, SEEK_SET);
  }
  return bytes;
}

}  // namespace

bool take_standard_streams(ProgramStreams& s, int& in_fd, int& out_fd) {
  in_fd = fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 3);
  out_fd = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
  if (in_fd < 0 || out_fd < 0) return false;
  s.output_fd = memfd_create("zuvu-dap-output", MFD_CLOEXEC);
  s.errors_fd = memfd_create("zuvu-dap-errors", MFD_CLOEXEC);
  int empty = open("/dev/null", O_RDONLY | O_CLOEXEC);
  if (s.output_fd < 0 || s.errors_fd < 0 || empty < 0) return false;
  // dup2 leaves the new descriptors inheritable: children write into the same files.
  if (dup2(empty, STDIN_FILENO) < 0 || dup2(s.output_fd, STDOUT_FILENO) < 0 ||
      dup2(s.errors_fd, STDERR_FILENO) < 0)
    return false;
  close(empty);
  return true;
}

bool set_program_input(const std::string& path, std::string& error) {
  int fd = open(path.empty() ? "/dev/null" : path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  int done = dup2(fd, STDIN_FILENO);
  close(fd);
  if (done < 0) {
    error = std::strerror(errno);
    return false;
  }
  std::clearerr(stdin);
  std::rewind(stdin);  // drops what stdio buffered or had pushed back from a previous run
  return true;
}

std::string take_output(ProgramStreams& s) {
  std::fflush(stdout);
  return drain(s.output_fd);
}

std::string take_errors(ProgramStreams& s) {
  std::fflush(stderr);
  return drain(s.errors_fd);
}

}  // namespace zuvu::dap
