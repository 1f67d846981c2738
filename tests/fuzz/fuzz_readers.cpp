// The text and binary readers on arbitrary input, through the real file operations.
//
// Input: operation bytes up to the first NUL, then the text that every file holds: standard
// input (Input, read lazily), a text file and a binary file (both read with eager look-ahead,
// opened "a+" in the scratch folder as the program would open them). Each operation byte picks
// the operation in its low 4 bits and the file in bits 4-5 (Input, the text file, the binary
// file, or a key that is in no entry); the first byte also gives the binary element size.
// Reads of integers, reals, characters and hex bytes mix with get, readln, eoln, eof, rewind
// and a few writes, which move the streams between reading and appending.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "confine.h"
#include "host.h"
#include "host/run.h"
#include "machine/machine.h"
#include "process/settings.h"
#include "runtime/files.h"
#include "runtime/state.h"
#include "runtime/textio.h"

namespace {

zuvu::State st;  // one state, reset for each input as a host resets it between runs

char arg0[] = "zuvu", arg1[] = "prog.pcd";
char* arguments[] = {arg0, arg1, nullptr};

constexpr uint16_t kTextKey = 48, kBinaryKey = 64, kAbsentKey = 200;
constexpr uint16_t kVariable = 800;  // the program's variables: an integer, a real, a char, bytes
constexpr int kTextName = 1700, kBinaryName = 1710;

void write_file(const char* name, const uint8_t* data, size_t size) {
  std::FILE* f = std::fopen(name, "a+");  // inside the scratch folder while confined
  if (f == nullptr) __builtin_trap();
  if (size > 0 && std::fwrite(data, 1, size, f) != size) __builtin_trap();
  std::fclose(f);
}

void operate(zuvu::State& st, uint8_t op) {
  zuvu::Machine& m = st.machine;
  static constexpr uint16_t kKeys[] = {zuvu::kInputKey, kTextKey, kBinaryKey, kAbsentKey};
  const uint16_t key = kKeys[(op >> 4) & 3];
  switch (op & 15) {
    case 0: zuvu::file_get(st, key); break;
    case 1: zuvu::file_readln(st, key); break;
    case 2: zuvu::file_eoln(st, key); break;
    case 3: zuvu::file_eof(st, key); break;
    case 4: zuvu::read_integer(st, key, kVariable); break;
    case 5: zuvu::read_real(st, key, kVariable + 8); break;
    case 6: zuvu::read_char(st, key, kVariable + 16); break;
    case 7: zuvu::read_element(st, key, kVariable + 24); break;
    case 8: zuvu::file_rewind(st, key); break;
    case 9: zuvu::file_error(st, key); break;
    case 10: zuvu::write_integer(st, key, zuvu::load16(m, kVariable), op >> 6); break;
    case 11: zuvu::write_char(st, key, zuvu::load8(m, kVariable + 16), 1); break;
    case 12: zuvu::write_element(st, key, kVariable + 24); break;
    case 13: zuvu::file_put(st, key); break;
    case 14: zuvu::write_real(st, key, zuvu::load_real(m, kVariable + 8), 0, 1 + (op >> 6)); break;
    default: zuvu::file_writeln(st, key); break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_host::init();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const uint8_t* end = static_cast<const uint8_t*>(std::memchr(data, 0, size));
  if (end == nullptr || end == data) return 0;
  const size_t ops = static_cast<size_t>(end - data);
  const uint8_t* text = end + 1;
  const size_t text_size = size - ops - 1;

  fuzz_host::set_standard_input(text, text_size);

  st.reset();
  zuvu::Settings& s = st.settings;
  s.debugging = false;
  s.countdown = 32767;  // the reports (a number expected, a read on Output) do not end the run
  s.pcode_arg = 1;
  s.argc = 2;
  s.argv = arguments;
  zuvu::Machine& m = st.machine;
  m.start_registers();

  confine::begin_input();
  try {
    write_file("data", text, text_size);
    write_file("bin", text, text_size);
    zuvu::define_standard_files(st);
    zuvu::put_text_in_memory(m, zuvu::cell_address(kTextName), "data", 8);
    zuvu::put_text_in_memory(m, zuvu::cell_address(kBinaryName), "bin", 8);
    zuvu::open_file(st, kTextKey, zuvu::kTypeText, kTextName, 0, 1);
    zuvu::open_file(st, kBinaryKey, zuvu::kTypeBinary, kBinaryName, 0, 1 + data[0] % 16);
    for (size_t i = 0; i < ops; ++i) operate(st, data[i]);
    zuvu::close_all_files(st);
  } catch (const zuvu::Stopped& stop) {
    zuvu::end_run(st, stop);
  }
  confine::end_input();
  st.files.reset();
  return 0;
}
