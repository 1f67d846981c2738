// Load and run: the bytes up to the first NUL are a p-code file, the rest is standard input.
// A loaded program runs for at most 100,000 instructions with its files in a scratch folder;
// whatever it does, the run must end with the system's own messages, never a crash, a hang,
// a leak or a sanitizer report.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "confine.h"
#include "debugger/debugger.h"
#include "host.h"
#include "host/run.h"
#include "interp/exec.h"
#include "loader/loader.h"
#include "machine/machine.h"
#include "process/settings.h"
#include "runtime/external.h"
#include "runtime/files.h"
#include "runtime/state.h"

namespace {

zuvu::State st;  // one state, reset for each input as a host resets it between runs

// A command line with an option, the p-code file and two names a program can bind its files to.
char arg0[] = "zuvu", arg1[] = "/d-", arg2[] = "prog.pcd", arg3[] = "data", arg4[] = "out.txt";
char* arguments[] = {arg0, arg1, arg2, arg3, arg4, nullptr};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_host::init();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const uint8_t* end = static_cast<const uint8_t*>(std::memchr(data, 0, size));
  size_t pcode_size = end != nullptr ? static_cast<size_t>(end - data) : size;
  size_t input_offset = end != nullptr ? pcode_size + 1 : size;
  fuzz_host::set_standard_input(data + input_offset, size - input_offset);

  std::FILE* pcode = fmemopen(const_cast<uint8_t*>(data), pcode_size, "r");
  if (pcode == nullptr) return 0;

  st.reset();
  zuvu::Settings& s = st.settings;
  s.debugging = false;
  s.countdown = 5;  // errors do not end every run at once, so more of a program gets to run
  s.pcode = pcode;
  s.pcode_arg = 2;
  s.argc = 5;
  s.argv = arguments;
  zuvu::Machine& m = st.machine;

  confine::begin_input();
  try {
    zuvu::load(m, pcode, st.settings);
    m.start_registers();
    zuvu::define_standard_files(st);
    zuvu::run_counted(st, 100000);
    zuvu::close_all_files(st);
  } catch (const zuvu::Stopped& stop) {
    zuvu::end_run(st, stop);
  }
  confine::end_input();
  st.files.reset();
  std::fclose(pcode);
  return 0;
}
