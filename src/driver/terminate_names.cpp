// zuvu links the C++ runtime in, and that runtime's default terminate handler names the type of
// an uncaught exception through the demangler: 50 KB of code, a fifteenth of the executable, for
// a message that no correct run prints. zuvu is linked with --wrap=__cxa_demangle, so the
// handler calls this instead, is told the name cannot be demangled, and prints it as mangled.
#include <cstddef>

extern "C" char* __wrap___cxa_demangle(const char*, char*, std::size_t*, int* status) {
  if (status != nullptr) *status = -2;  // "not a valid name under the mangling rules"
  return nullptr;
}
