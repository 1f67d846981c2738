/*
 * Finds an executable file beside the running program, whose own path Linux gives through
 * /proc/self/exe.
 */
#include "process/sibling.h"

#include <unistd.h>

#include <climits>

namespace zuvu {

std::string sibling_program(const char* name, std::string* folder) {
  char self[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return {};
  std::string dir(self, static_cast<size_t>(n));
  dir.erase(dir.rfind('/') + 1);
  // Set even when the sibling is missing; a lone "/" keeps its slash.
  if (folder != nullptr) *folder = dir.size() > 1 ? dir.substr(0, dir.size() - 1) : dir;
  std::string path = dir + name;
  return access(path.c_str(), X_OK) == 0 ? path : std::string();
}

}  // namespace zuvu
