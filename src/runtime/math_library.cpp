#include "runtime/math_library.h"

#include <dlfcn.h>
#include <fenv.h>
#include <gnu/lib-names.h>

#include <string>

#include "process/report.h"
#include "process/stop.h"

namespace zuvu {

namespace {

using RealFunction = double (*)(double);

// The names in MathFunction's order.
constexpr const char* kNames[] = {"sin", "cos", "exp", "log", "sqrt", "atan"};
static_assert(sizeof kNames / sizeof kNames[0] == static_cast<int>(MathFunction::count));

struct MathLibrary {
  RealFunction functions[static_cast<int>(MathFunction::count)];
  int (*set_environment)(const fenv_t*);
};

[[noreturn]] void unusable(const char* why) {
  report_on_stderr(std::string("cannot use the math library ") + LIBM_SO + ": " +
                   (why != nullptr ? why : "unknown error"));
  stop_process(1);
}

MathLibrary open_math_library() {
  // Never closed: the library stays for the process, as a linked one would.
  void* handle = dlopen(LIBM_SO, RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) unusable(dlerror());
  MathLibrary lib{};
  for (int i = 0; i < static_cast<int>(MathFunction::count); ++i) {
    lib.functions[i] = reinterpret_cast<RealFunction>(dlsym(handle, kNames[i]));
    if (lib.functions[i] == nullptr) unusable(dlerror());
  }
  lib.set_environment = reinterpret_cast<int (*)(const fenv_t*)>(dlsym(handle, "fesetenv"));
  if (lib.set_environment == nullptr) unusable(dlerror());
  return lib;
}

// The process's one copy, as the dynamic linker's own table of a linked library would be; a
// run that failed to open it tries again at its next call.
const MathLibrary& math_library() {
  static const MathLibrary lib = open_math_library();
  return lib;
}

}  // namespace

double math_function(MathFunction f, double x) {
  return math_library().functions[static_cast<int>(f)](x);
}

void reset_floating_point_environment() {
  math_library().set_environment(FE_DFL_ENV);
}

}  // namespace zuvu
