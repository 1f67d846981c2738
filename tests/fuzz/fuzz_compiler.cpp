// The compiler on arbitrary bytes and on mutations of Pascal programs: it must answer with its
// diagnostics or a p-code file, never crash or hang, and every file it writes must load.
#include <cstdint>
#include <cstdio>
#include <string>

#include "compiler/compile.h"
#include "host.h"
#include "host/run.h"
#include "loader/loader.h"
#include "machine/machine.h"
#include "process/settings.h"
#include "runtime/state.h"

namespace {

zuvu::State st;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_host::init();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  zuvu::pc::CompileResult r = zuvu::pc::compile_text("fuzz.pas", "/fuzz.pas", std::move(text));
  if (!r.ok) return 0;
  std::FILE* file = fmemopen(r.pcode.data(), r.pcode.size(), "r");
  if (file == nullptr) return 0;
  st.reset();
  bool refused = false;
  try {
    zuvu::load(st.machine, file, st.settings);
  } catch (const zuvu::Stopped& stop) {
    refused = true;
    zuvu::end_run(st, stop);
  }
  std::fclose(file);
  // A file the compiler accepted is one the loader must accept.
  if (refused) __builtin_trap();
  return 0;
}
