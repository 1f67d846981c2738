#include "driver/compiled_source.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <string>

#include "compiler/compile.h"
#include "process/options.h"
#include "process/report.h"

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

std::FILE* compile_in_memory(const char* source, bool undefined_marks) {
  pc::CompileResult r = pc::compile_file(source, false, pc::CompileOptions{undefined_marks});
  std::fflush(stdout);
  std::fputs(r.messages.c_str(), stderr);
  if (!r.ok) return nullptr;
  int fd = memfd_create("zuvu-pcode", MFD_CLOEXEC);
  bool written = fd >= 0;
  for (size_t at = 0; written && at < r.pcode.size();) {
    ssize_t n = write(fd, r.pcode.data() + at, r.pcode.size() - at);
    if (n < 0 && errno == EINTR) continue;
    written = n > 0;
    if (written) at += static_cast<size_t>(n);
  }
  std::FILE* stream = written && lseek(fd, 0, SEEK_SET) == 0 ? fdopen(fd, "r") : nullptr;
  if (stream == nullptr) {
    report_on_stderr(std::string(source) +
                     ": cannot keep the compiled program: " + std::strerror(errno));
    if (fd >= 0) close(fd);
  }
  return stream;
}

}  // namespace zuvu
