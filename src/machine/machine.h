// The p-machine: one 64 KiB memory (store + reserved area), the code array and the registers.
#pragma once

#include <cstdint>
#include <cstring>

namespace zuvu {

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the store is little-endian");

constexpr int kStoreCells = 2005;
constexpr int kStoreBytes = kStoreCells * 8;  // 16,040
constexpr int kCodeRecords = 2001;            // code addresses 0..2000
constexpr int kMemoryBytes = 65536;           // every 16-bit byte address names a byte here
// Past the memory's two views, at a fixed distance from its base, the defined bits of a run that
// checks undefined values (runtime/tracking.h): the loop reaches them without a register.
constexpr int kDefinedOffset = 2 * kMemoryBytes;
constexpr int kDefinedRegion = 12288;

// Fixed cells of the store.
constexpr int kIntegerTableBase = 1281;
constexpr int kRealTableBase = 1361;
constexpr int kSetTableBase = 1441;
constexpr int kBoundsTableBase = 1521;
constexpr int kStringTableBase = 1681;
constexpr int kFreeListHead = 2004;
constexpr int kHeapTop = 1280;

// The reserved area above the store, filled by the interpreter. Store addresses that the
// standard procedures hand out (argument texts, names, stream records) point here, so ordinary
// loads reach them.
constexpr uint16_t kEmptyText = kStoreBytes;          // one zero byte: "no name"
constexpr uint16_t kArgumentBlock = kStoreBytes + 8;  // 80-byte external argument block
constexpr int kArgumentBlockBytes = 80;
constexpr int kFileSlots = 7;  // entries of the files table, and so of stream records
constexpr uint16_t kStreamRecords = kArgumentBlock + kArgumentBlockBytes;
constexpr int kStreamRecordBytes = 8;  // descriptor (16-bit), pad, name address (cell, offset)
constexpr uint16_t kArgumentTexts = kStreamRecords + kFileSlots * kStreamRecordBytes;

constexpr int kKindsListSize = 64;

// Type codes carried in operand p.
enum TypeCode : uint8_t {
  kTypeMulti = 0,
  kTypeAddress = 1,
  kTypeReal = 2,
  kTypeSet = 3,
  kTypeBoolean = 4,
  kTypeChar = 5,
  kTypeInteger = 6,
  kTypeProcedure = 8,
  kTypeText = 10,
  kTypeBinary = 11,
  kTypeOther = 12,
};

uint8_t type_code(int letter);

struct Instruction {
  uint8_t op;
  uint8_t p;
  int16_t q;
};

struct Machine {
  // 64 KiB mapped twice in a row, so an access of up to 64 KiB that starts at any 16-bit byte
  // address reads the wrapped-around bytes without a check.
  uint8_t* mem = nullptr;
  int memory_fd = -1;  // the shared mapping's descriptor, inherited by external programs

  Instruction code[kCodeRecords];
  long rem_position[kCodeRecords];  // full file position of each rem record (q keeps 16 bits)
  int code_size;                    // one more than the highest code address assembled

  int16_t pc, sp, mp, np, ep;
  bool halted = false;  // a hlt ended the run, with this status:
  int halt_status = 0;
  uint8_t op, p;
  int16_t q;

  uint8_t kinds[kKindsListSize];  // external argument kinds list
  int kinds_top;

  // While undefined values are checked: one bit per memory byte, clear where the byte holds a
  // value (runtime/tracking.h); null otherwise. The debuggers' views read it.
  const uint8_t* defined = nullptr;

  Machine() = default;
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;
  ~Machine();

  // Zero memory, code and registers; maps the memory on first use.
  void reset();
  // Registers as execution starts them.
  void start_registers();
};

// Byte-address access. Addresses are 16-bit and wrap; the double mapping makes that free. Each
// comes on the memory's base pointer (as the execution loop keeps it in a register) and on the
// machine.
inline uint8_t* at(Machine& m, uint16_t addr) {
  return m.mem + addr;
}
// Byte address of byte 0 of cell c. Cell indices are 16-bit; the product wraps with them.
inline uint16_t cell_address(int cell) {
  return static_cast<uint16_t>(static_cast<unsigned>(cell) * 8u);
}
// Whether a move of n bytes from `src` to `dst` neither wraps at 64 KiB nor overlaps: then the
// order in which its bytes go cannot show.
inline bool moves_apart(uint16_t dst, uint16_t src, int n) {
  return n > 0 && dst + n <= 0x10000 && src + n <= 0x10000 && (dst + n <= src || src + n <= dst);
}
inline uint16_t word_address(int cell, int word) {
  return static_cast<uint16_t>(cell_address(cell) + word * 2);
}

inline int16_t load16(const uint8_t* mem, uint16_t addr) {
  int16_t v;
  std::memcpy(&v, mem + addr, 2);
  return v;
}
inline void store16(uint8_t* mem, uint16_t addr, int v) {
  int16_t w = static_cast<int16_t>(v);
  std::memcpy(mem + addr, &w, 2);
}
inline double load_real(const uint8_t* mem, uint16_t addr) {
  double d;
  std::memcpy(&d, mem + addr, 8);
  return d;
}
inline void store_real(uint8_t* mem, uint16_t addr, double d) {
  std::memcpy(mem + addr, &d, 8);
}
inline uint64_t load64(const uint8_t* mem, uint16_t addr) {
  uint64_t v;
  std::memcpy(&v, mem + addr, 8);
  return v;
}
inline void store64(uint8_t* mem, uint16_t addr, uint64_t v) {
  std::memcpy(mem + addr, &v, 8);
}
// The byte the address value at byte `addr` designates: 8 x word 0 + word 1, wrapped.
inline uint16_t address_at(const uint8_t* mem, uint16_t addr) {
  return static_cast<uint16_t>(load16(mem, addr) * 8 +
                               load16(mem, static_cast<uint16_t>(addr + 2)));
}

inline int16_t load16(const Machine& m, uint16_t addr) {
  return load16(m.mem, addr);
}
inline void store16(Machine& m, uint16_t addr, int v) {
  store16(m.mem, addr, v);
}
inline uint8_t load8(const Machine& m, uint16_t addr) {
  return m.mem[addr];
}
inline void store8(Machine& m, uint16_t addr, int v) {
  m.mem[addr] = static_cast<uint8_t>(v);
}
inline double load_real(const Machine& m, uint16_t addr) {
  return load_real(m.mem, addr);
}
inline void store_real(Machine& m, uint16_t addr, double d) {
  store_real(m.mem, addr, d);
}
inline uint64_t load64(const Machine& m, uint16_t addr) {
  return load64(m.mem, addr);
}
inline void store64(Machine& m, uint16_t addr, uint64_t v) {
  store64(m.mem, addr, v);
}

// Word w and byte 0 of cell c.
inline int16_t W(const Machine& m, int c, int w) {
  return load16(m, word_address(c, w));
}
inline void set_W(Machine& m, int c, int w, int v) {
  store16(m, word_address(c, w), v);
}
inline uint8_t B0(const Machine& m, int c) {
  return load8(m, cell_address(c));
}
inline void set_B0(Machine& m, int c, int v) {
  store8(m, cell_address(c), v);
}

// The byte an address cell designates: 8 x word 0 + word 1, wrapped to 16 bits.
inline uint16_t address_in_cell(const Machine& m, int c) {
  return address_at(m.mem, cell_address(c));
}

// The static-link walk: level 0 is mp itself.
inline int16_t outer_frame(const Machine& m, int level) {
  int16_t x = m.mp;
  for (int i = 0; i < level; ++i) x = W(m, x + 1, 0);
  return x;
}

// Copies a NUL-terminated host text into the memory at addr (wrapping), returns the bytes used.
int put_text_in_memory(Machine& m, uint16_t addr, const char* text, int limit);

// Store-address conversion: the (cell, offset) pair whose byte address is the signed distance d.
void set_store_address(Machine& m, int cell, long distance);

}  // namespace zuvu
