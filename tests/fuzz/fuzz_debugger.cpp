// The debugger's screen and key logic on the in-memory screen, fed random key sequences.
//
// Input: a p-code file up to the first NUL, then one byte for the screen width (40 to 80
// columns), then the keys. The program is loaded and run with debugging on for at most 100,000
// instructions; every key the debugger reads comes from the input, and the run ends when the
// keys do. Two key values stand for events rather than keys: 0xff makes the next key_waiting
// answer yes (a key that interrupts a run or a bypass), 0xfe makes the next safe point redraw
// the whole screen (as after a resize or a continue). Shell commands (key o) and child programs
// are kept from running by the sandbox.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "confine.h"
#include "console/screen.h"
#include "debugger/debugger.h"
#include "host.h"
#include "host/run.h"
#include "interp/exec.h"
#include "loader/loader.h"
#include "machine/machine.h"
#include "memory_console.h"
#include "process/settings.h"
#include "runtime/external.h"
#include "runtime/files.h"
#include "runtime/state.h"

namespace {

zuvu::State st;  // one state, reset for each input as a host resets it between runs

constexpr int kInterruptKey = 0xff, kRedrawKey = 0xfe;

// The in-memory screen, with the two event keys taken out of the key queue where they stand.
struct FuzzConsole final : zuvu::Console {
  zuvu::MemoryConsole screen;

  bool next_is(int event) {
    if (screen.keys.empty() || screen.keys.front() != event) return false;
    screen.keys.pop_front();
    return true;
  }

  void size(int& c, int& r) override { screen.size(c, r); }
  void move_cursor(int c, int r) override { screen.move_cursor(c, r); }
  void cursor(int& c, int& r) override { screen.cursor(c, r); }
  void write_cells(int column, int row, uint8_t c, int n) override {
    screen.write_cells(column, row, c, n);
  }
  void echo(uint8_t c) override { screen.echo(c); }
  void scroll_output_rows() override { screen.scroll_output_rows(); }
  void clear() override { screen.clear(); }
  void bell() override { screen.bell(); }
  bool key_waiting() override { return next_is(kInterruptKey); }
  int wait_key() override {
    while (next_is(kInterruptKey) || next_is(kRedrawKey)) {
    }
    return screen.wait_key();
  }
  void discard_typeahead() override { screen.discard_typeahead(); }
  void pause(int) override {}
  bool service() override { return next_is(kRedrawKey); }
};

std::FILE* pcode_stream(const uint8_t* data, size_t size) {
  int fd = memfd_create("zuvu-fuzz-pcode", MFD_CLOEXEC);
  if (fd < 0) __builtin_trap();
  for (size_t done = 0; done < size;) {
    ssize_t n = write(fd, data + done, size - done);
    if (n <= 0) __builtin_trap();
    done += static_cast<size_t>(n);
  }
  if (lseek(fd, 0, SEEK_SET) != 0) __builtin_trap();
  std::FILE* f = fdopen(fd, "r");
  if (f == nullptr) close(fd);
  return f;
}

char arg0[] = "zuvu", arg1[] = "prog.pcd", arg2[] = "data";
char* arguments[] = {arg0, arg1, arg2, nullptr};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Standard input is empty: the operating-system prompt of the key o meets its end at once.
  fuzz_host::init();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const uint8_t* end = static_cast<const uint8_t*>(std::memchr(data, 0, size));
  if (end == nullptr || static_cast<size_t>(end - data) + 2 > size) return 0;
  const size_t pcode_size = static_cast<size_t>(end - data);
  const uint8_t* keys = end + 2;
  const size_t key_count = size - pcode_size - 2;

  // A real descriptor, as the driver's file has: the debugger reads line numbers through it,
  // and break points, the window's order and line search depend on them.
  std::FILE* pcode = pcode_stream(data, pcode_size);
  if (pcode == nullptr) return 0;
  std::rewind(stdin);

  FuzzConsole console;
  console.screen.columns = 40 + end[1] % 41;
  for (size_t i = 0; i < key_count; ++i) console.screen.keys.push_back(keys[i]);

  st.reset();
  zuvu::Settings& s = st.settings;
  s.countdown = 5;
  s.pcode = pcode;
  s.pcode_arg = 1;
  s.argc = 3;
  s.argv = arguments;
  zuvu::Machine& m = st.machine;
  zuvu::screen_state().reset();
  zuvu::debug_state().reset();
  zuvu::use_console(&console);

  confine::begin_input();
  try {
    zuvu::load(m, pcode, st.settings);
    std::rewind(pcode);
    zuvu::open_debugger(st, arguments[1]);
    m.start_registers();
    zuvu::define_standard_files(st);
    zuvu::run_counted(st, 100000);
    zuvu::close_all_files(st);
  } catch (const zuvu::Stopped& stop) {
    zuvu::end_run(st, stop);
  } catch (const zuvu::MemoryConsole::OutOfKeys&) {
    zuvu::close_all_files(st);
  }
  confine::end_input();
  zuvu::use_console(nullptr);
  st.files.reset();
  std::fclose(pcode);
  return 0;
}
