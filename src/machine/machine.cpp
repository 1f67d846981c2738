#include "machine/machine.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>

#include "process/stop.h"

namespace zuvu {

namespace {

// Maps the 64 KiB memory twice, back to back, from one shared descriptor. The second view makes
// every access that starts below 64 KiB wrap around to the start without a check.
void map_memory(Machine& m) {
  // Close-on-exec: only the child programs of external procedures get it, handed over
  // explicitly; a shell command, and whatever it leaves running, must not.
  int fd = memfd_create("zuvu-memory", MFD_ALLOW_SEALING | MFD_CLOEXEC);
  // Sealed at its size: a child program that truncated the shared memory would make the next
  // access of the interpreter die of SIGBUS.
  if (fd < 0 || ftruncate(fd, kMemoryBytes) != 0 ||
      fcntl(fd, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_SEAL) != 0) {
    std::fprintf(stderr, "zuvu: cannot create the machine memory\n");
    stop_process(1);
  }
  void* base =
      mmap(nullptr, kDefinedOffset + kDefinedRegion, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (base == MAP_FAILED) {
    std::fprintf(stderr, "zuvu: cannot map the machine memory\n");
    stop_process(1);
  }
  auto* bytes = static_cast<uint8_t*>(base);
  for (int view = 0; view < 2; ++view) {
    void* v = mmap(bytes + view * kMemoryBytes, kMemoryBytes, PROT_READ | PROT_WRITE,
                   MAP_SHARED | MAP_FIXED, fd, 0);
    if (v == MAP_FAILED) {
      std::fprintf(stderr, "zuvu: cannot map the machine memory\n");
      stop_process(1);
    }
  }
  // The defined bits: the interpreter's own, not shared with child programs.
  if (mmap(bytes + kDefinedOffset, kDefinedRegion, PROT_READ | PROT_WRITE,
           MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) == MAP_FAILED) {
    std::fprintf(stderr, "zuvu: cannot map the machine memory\n");
    stop_process(1);
  }
  m.mem = bytes;
  m.memory_fd = fd;
}

}  // namespace

uint8_t type_code(int letter) {
  switch (letter) {
    case 'm': return kTypeMulti;
    case 'a': return kTypeAddress;
    case 'r': return kTypeReal;
    case 's': return kTypeSet;
    case 'b': return kTypeBoolean;
    case 'c': return kTypeChar;
    case 'i': return kTypeInteger;
    case 'p': return kTypeProcedure;
    case 't': return kTypeText;
    case 'f': return kTypeBinary;
    default: return kTypeOther;
  }
}

Machine::~Machine() {
  if (mem != nullptr) munmap(mem, kDefinedOffset + kDefinedRegion);
  if (memory_fd >= 0) close(memory_fd);
}

void Machine::reset() {
  // A new mapping reads as zeros already; clearing it would give every one of its 16 pages
  // a frame, where a small program touches a few.
  if (mem == nullptr)
    map_memory(*this);
  else
    std::memset(mem, 0, kMemoryBytes);
  std::memset(code, 0, sizeof code);
  for (long& pos : rem_position) pos = -1;
  code_size = 0;
  pc = sp = mp = np = ep = 0;
  halted = false;
  op = p = 0;
  q = 0;
  std::memset(kinds, 0, sizeof kinds);
  kinds_top = -1;
  defined = nullptr;
}

void Machine::start_registers() {
  pc = 0;
  sp = -1;
  mp = 0;
  np = 1281;
  ep = 5;
  halted = false;
  set_W(*this, kFreeListHead, 0, 0);
  set_W(*this, kFreeListHead, 1, 0);
  kinds_top = -1;
}

int put_text_in_memory(Machine& m, uint16_t addr, const char* text, int limit) {
  int n = 0;
  while (n + 1 < limit && text[n] != '\0') {
    m.mem[static_cast<uint16_t>(addr + n)] = static_cast<uint8_t>(text[n]);
    ++n;
  }
  m.mem[static_cast<uint16_t>(addr + n)] = 0;
  return n + 1;
}

void set_store_address(Machine& m, int cell, long distance) {
  int s = 1;
  if (distance < 0) {
    s = -1;
    distance = -distance;
  }
  set_W(m, cell, 1, static_cast<int>(s * (distance % 8)));
  set_W(m, cell, 0, static_cast<int>(s * (distance / 8)));
}

}  // namespace zuvu
