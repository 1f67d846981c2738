// The loader on arbitrary bytes: it must end with one of its own messages, never crash.
#include <cstdint>
#include <cstdio>

#include "driver/exit.h"
#include "driver/settings.h"
#include "loader/loader.h"
#include "machine/machine.h"

namespace {

struct Stopped {};

[[noreturn]] void throw_stop(int) {
  throw Stopped{};
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::freopen("/dev/null", "w", stdout);
  zuvu::set_stop_handler(throw_stop);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::FILE* file = fmemopen(const_cast<uint8_t*>(data), size, "r");
  if (file == nullptr) return 0;
  zuvu::settings().reset();
  zuvu::settings().debugging = false;
  zuvu::machine().reset();
  try {
    zuvu::load(zuvu::machine(), file);
  } catch (const Stopped&) {
  }
  std::fclose(file);
  return 0;
}
