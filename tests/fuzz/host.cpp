#include "host.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>

#include "confine.h"

namespace fuzz_host {

namespace {

int input_fd = -1;

}  // namespace

void init() {
  std::freopen("/dev/null", "w", stdout);
  confine::init();
  input_fd = memfd_create("zuvu-fuzz-stdin", 0);
  if (input_fd < 0 || dup2(input_fd, STDIN_FILENO) < 0) __builtin_trap();
}

void set_standard_input(const uint8_t* data, size_t size) {
  if (ftruncate(input_fd, 0) != 0) __builtin_trap();
  size_t done = 0;
  while (done < size) {
    ssize_t n = pwrite(input_fd, data + done, size - done, static_cast<off_t>(done));
    if (n <= 0) __builtin_trap();
    done += static_cast<size_t>(n);
  }
  std::rewind(stdin);  // drops what stdio buffered or had pushed back, and the end-of-file mark
}

}  // namespace fuzz_host
