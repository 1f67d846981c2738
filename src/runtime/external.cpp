// External procedures: the arguments go into the 80-byte block in the machine memory, the named
// program runs as a child that maps the same memory, and its result is read back from the block.
#include "runtime/external.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "console/screen.h"
#include "engine/engine.h"
#include "process/settings.h"
#include "runtime/error_report.h"
#include "runtime/files.h"
#include "runtime/spawn.h"
#include "runtime/state.h"

namespace zuvu {

namespace {

constexpr int kTypeVariable = 9;  // a var parameter: passed as an address, like 0 and 1
constexpr int kNameLimit = 256;   // string constants hold at most 79 characters

// The bytes an argument (or a result) of this type code takes at the start of its place in the
// block: an address field, or the first bytes of the cell. 0: not passed, no result.
int value_bytes(int type) {
  switch (type) {
    case kTypeMulti:
    case kTypeAddress:
    case kTypeVariable: return 4;
    case kTypeReal: return 8;
    case kTypeBoolean:
    case kTypeChar: return 1;
    case kTypeInteger: return 2;
    default: return 0;
  }
}

// Copies the program name from the store; false when no terminating zero comes within the limit.
bool program_name(const Machine& m, int16_t cell, char (&name)[kNameLimit]) {
  uint16_t addr = cell_address(cell);
  for (int i = 0; i < kNameLimit; ++i) {
    name[i] = static_cast<char>(load8(m, static_cast<uint16_t>(addr + i)));
    if (name[i] == '\0') return true;
  }
  return false;
}

// The program as named, relative to the current folder; when no such file is there, the one
// of that name beside the p-code file, so that a program shipped with its p-code runs from
// anywhere. An absolute name is taken as it stands.
std::string program_path(const State& st, const char* name) {
  const Settings& s = st.settings;
  const std::string here = in_run_folder(st, name);
  if (name[0] == '/' || access(here.c_str(), F_OK) == 0 || s.pcode_arg < 0 ||
      s.pcode_arg >= s.argc) {
    return here;
  }
  std::string beside = s.argv[s.pcode_arg];
  size_t slash = beside.rfind('/');
  if (slash == std::string::npos) return here;  // the p-code file is in the current folder
  beside.resize(slash + 1);
  beside += name;
  return access(beside.c_str(), F_OK) == 0 ? beside : here;
}

// Starts the program (no shell, no path search) and waits for it. Returns the report for a
// program that cannot be started or that a signal ends (its result would be made up), else "".
std::string run_child(State& st, char* name, char* address_text) {
  const int memory_fd = st.machine.memory_fd;
  char* argv[] = {name, address_text, nullptr};
  std::string path = program_path(st, name);
  file_operation(st.engine);  // the child may change any file
  // The child alone inherits the machine memory and the Pascal streams.
  int memory_flags = fcntl(memory_fd, F_GETFD);
  if (memory_flags >= 0) fcntl(memory_fd, F_SETFD, memory_flags & ~FD_CLOEXEC);
  set_streams_inherited(st, true);
  SpawnResult r =
      spawn_and_wait(path.c_str(), argv, nullptr, st.settings.folder,
                     {SIGINT, SIGQUIT, SIGPIPE, SIGTERM, SIGHUP, SIGTSTP, SIGTTIN, SIGTTOU});
  set_streams_inherited(st, false);
  if (memory_flags >= 0) fcntl(memory_fd, F_SETFD, memory_flags | FD_CLOEXEC);
  int failure = r.error;
  int status = r.wait_status == -1 ? 0 : r.wait_status;

  char message[kNameLimit + 128];
  if (failure != 0) {
    std::snprintf(message, sizeof message, "External program %s cannot be started: %s.", name,
                  std::strerror(failure));
    return message;
  }
  if (WIFSIGNALED(status)) {
    std::snprintf(message, sizeof message, "External program %s was ended by signal %d (%s).", name,
                  WTERMSIG(status), strsignal(WTERMSIG(status)));
    return message;
  }
  return "";
}

}  // namespace

void external_call(State& st, int t, int n, int16_t q) {
  Machine& m = st.machine;
  uint8_t* block = at(m, kArgumentBlock);
  // Built aside and copied in at the end: an argument cell that a wild sp puts inside the block
  // itself is read as it was, and no copy overlaps its own source.
  uint8_t built[kArgumentBlockBytes] = {};

  // Arguments in order while they fit. Kinds below the list (more asked for than pending) or
  // above it count as not passed: nothing outside the list is read.
  int base = m.kinds_top - n;
  int used = 0;
  for (int i = 1; i <= n && used < kArgumentBlockBytes; ++i) {
    int index = base + i;
    int kind = index >= 0 && index < kKindsListSize ? m.kinds[index] : -1;
    int bytes = value_bytes(kind);
    if (used + bytes > kArgumentBlockBytes) break;  // would not end within the block
    int cell = m.sp + i;
    if (bytes == 4) {
      const uint16_t field[2] = {address_in_cell(m, cell), static_cast<uint16_t>(m.memory_fd)};
      std::memcpy(built + used, field, sizeof field);
      // The child may write a var argument: its scalar (a cell at most) counts as written.
      if (kind == kTypeVariable) st.note_write(field[0], 8);
    } else {
      std::memcpy(built + used, at(m, cell_address(cell)), bytes);
    }
    used += bytes;
  }
  std::memcpy(block, built, sizeof built);

  char address_text[16];
  std::snprintf(address_text, sizeof address_text, "%04X:%04X", m.memory_fd & 0xFFFF,
                static_cast<unsigned>(kArgumentBlock));
  char name[kNameLimit];
  if (program_name(m, q, name)) {
    // The child must see everything the program wrote, in order.
    flush_all_files(st);
    std::fflush(stdout);
    bool debugging = st.settings.debugging;
    if (debugging) hand_terminal_to_child();
    std::string problem = run_child(st, name, address_text);
    if (debugging) take_terminal_back();
    // Reported once the terminal is the debugger's again; when the run goes on, the result is
    // taken from the block as it was built.
    if (!problem.empty()) runtime_error(st, problem.c_str());
  }

  int bytes = value_bytes(t);
  if (bytes > 0) {
    m.sp = static_cast<int16_t>(m.sp + 1);
    if (bytes == 4) {
      // The field's offset is a byte of the one machine memory; its segment names that memory.
      set_store_address(m, m.sp, static_cast<uint16_t>(load16(m, kArgumentBlock)));
    } else {
      std::memmove(at(m, cell_address(m.sp)), block, bytes);  // the cell may lie in the block
    }
  }
  m.kinds_top = std::max(base, -1);

  if (st.settings.debugging) screen_disturbed(st.engine);
}

void pass_file_to_external(State& st) {
  Machine& m = st.machine;
  // The same limit as the `arg` instruction's.
  if (m.kinds_top + 1 >= kKindsListSize) {
    runtime_error(st, "External argument list overflow.");
    return;
  }
  uint16_t key = address_in_cell(m, m.sp);

  // One record per file, kept across calls: an external call inside the argument list of another
  // must not take the records that the outer call's arguments already point to. A new file
  // takes the next record in turn.
  ExternalState& state = st.external;
  int used = std::min(state.records_used, kStreamRecordCount);
  int slot = 0;
  while (slot < used && state.record_keys[slot] != key) ++slot;
  if (slot == used) {
    slot = state.records_used++ % kStreamRecordCount;
    state.record_keys[slot] = key;
  }

  uint16_t record = static_cast<uint16_t>(kStreamRecords + slot * kStreamRecordBytes);
  uint16_t name = file_name_text(st, key);
  store16(m, record, file_descriptor(st, key));
  store16(m, static_cast<uint16_t>(record + 2), 0);
  store16(m, static_cast<uint16_t>(record + 4), name / 8);
  store16(m, static_cast<uint16_t>(record + 6), name % 8);

  set_store_address(m, m.sp, record);
  m.kinds[++m.kinds_top] = kTypeAddress;
}

}  // namespace zuvu
