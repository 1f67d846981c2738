// Value helpers for the execution loop beside the memory access of machine.h: copies, and the
// arithmetic whose edge cases need care (16-bit wrap, real to integer, shifts, sets). Everything
// works on the memory base pointer the loop keeps in a register.
#pragma once

#include <cstdint>
#include <cstring>

#include "machine/machine.h"

namespace zuvu::ops {

// Copies an N-byte value. The bytes go through a register, so a source and destination that
// overlap (possibly through the second mapping) still see the value as it was.
template <int N>
inline void copy(uint8_t* mem, uint16_t dst, uint16_t src) {
  uint8_t t[N];
  std::memcpy(t, mem + src, N);
  std::memcpy(mem + dst, t, N);
}

// Word-sized data lies at even offsets: an offset reached through an address rounds down.
inline uint16_t even_address_at(const uint8_t* mem, uint16_t addr, int extra) {
  unsigned offset = static_cast<uint16_t>(load16(mem, static_cast<uint16_t>(addr + 2)) + extra);
  return static_cast<uint16_t>(load16(mem, addr) * 8 + (offset >> 1) * 2);
}

// The real-to-integer conversion goes through a 64-bit integer: NaN gives 0, values beyond the
// 64-bit range saturate, and the caller keeps the low 16 bits.
inline int64_t to_int64(double x) {
  if (!(x == x)) return 0;
  if (x >= 0x1p63) return INT64_MAX;
  if (x < -0x1p63) return INT64_MIN;
  return static_cast<int64_t>(x);
}
inline int16_t truncate(double x) {
  return static_cast<int16_t>(to_int64(x));
}
// Half away from zero, as truncation of x + 0.5 or x - 0.5.
inline int16_t round(double x) {
  return truncate(x >= 0 ? x + 0.5 : x - 0.5);
}

// Counts above 15 shift every bit out: shr leaves the sign, shl leaves 0.
inline int16_t shift_right(int16_t v, unsigned count) {
  return count > 15 ? static_cast<int16_t>(v < 0 ? -1 : 0) : static_cast<int16_t>(v >> count);
}
inline int16_t shift_left(int16_t v, unsigned count) {
  return count > 15 ? 0 : static_cast<int16_t>(static_cast<uint16_t>(v) << count);
}

// Sets are 64 bits: element e is bit e of the cell read little-endian.
inline uint64_t singleton(int e) {
  return e >= 0 && e <= 63 ? uint64_t{1} << e : 0;
}
// lo..hi clipped to 0..63; elements outside have no bit.
inline uint64_t range(int lo, int hi) {
  if (lo < 0) lo = 0;
  if (hi > 63) hi = 63;
  if (lo > hi) return 0;
  uint64_t upto_hi = hi == 63 ? ~uint64_t{0} : (uint64_t{1} << (hi + 1)) - 1;
  return upto_hi & ~((uint64_t{1} << lo) - 1);
}

// d of the string comparison: left byte - right byte at the first difference, 0 when the n
// bytes agree (and for n <= 0).
inline int compare_bytes(const uint8_t* mem, uint16_t left, uint16_t right, int n) {
  for (int i = 0; i < n; ++i) {
    int d = mem[static_cast<uint16_t>(left + i)] - mem[static_cast<uint16_t>(right + i)];
    if (d != 0) return d;
  }
  return 0;
}

// Copies n bytes, byte n - 1 first and byte 0 last; a destination above an overlapping source
// therefore receives the source as it was. Indices wrap, so the copy never leaves the memory.
inline void move_bytes(uint8_t* mem, uint16_t dst, uint16_t src, int n) {
  if (moves_apart(dst, src, n)) {
    std::memcpy(mem + dst, mem + src, static_cast<size_t>(n));
    return;
  }
  for (int i = n - 1; i >= 0; --i) {
    mem[static_cast<uint16_t>(dst + i)] = mem[static_cast<uint16_t>(src + i)];
  }
}

}  // namespace zuvu::ops
