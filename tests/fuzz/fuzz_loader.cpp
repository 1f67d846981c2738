// The loader on arbitrary bytes: it must end with one of its own messages, never crash.
#include <cstdint>
#include <cstdio>

#include "host.h"
#include "host/run.h"
#include "loader/loader.h"
#include "machine/machine.h"
#include "process/settings.h"
#include "runtime/state.h"

namespace {

zuvu::State st;  // one state, reset for each input as a host resets it between runs

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_host::init();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::FILE* file = fmemopen(const_cast<uint8_t*>(data), size, "r");
  if (file == nullptr) return 0;
  st.reset();
  try {
    zuvu::load(st.machine, file, st.settings);
  } catch (const zuvu::Stopped& stop) {
    zuvu::end_run(st, stop);
  }
  std::fclose(file);
  return 0;
}
