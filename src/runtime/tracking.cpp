#include "runtime/tracking.h"

#include "runtime/files.h"

namespace zuvu {

bool Tracking::add_observer(WriteObserver call, void* data) {
  if (observer_count == kMaxWriteObservers) return false;
  observers[observer_count++] = Observer{call, data};
  return true;
}

void Tracking::remove_observer(WriteObserver call, void* data) {
  for (int i = 0; i < observer_count; ++i) {
    if (observers[i].call != call || observers[i].data != data) continue;
    for (int k = i + 1; k < observer_count; ++k) observers[k - 1] = observers[k];
    --observer_count;
    return;
  }
}

void Tracking::notify(uint16_t at, int length) const {
  for (int i = 0; i < observer_count; ++i) observers[i].call(observers[i].data, at, length);
}

void Tracking::reset() {
  *this = Tracking{};
}

namespace defined_bits {

namespace {

// Whether byte b is defined; and makes it so, or not (the bits are inverted).
bool bit(const uint8_t* bits, uint16_t b) {
  return !(bits[b >> 3] >> (b & 7) & 1);
}

void put(uint8_t* bits, uint16_t b, bool value) {
  uint8_t m = static_cast<uint8_t>(1u << (b & 7));
  bits[b >> 3] = static_cast<uint8_t>(value ? bits[b >> 3] & ~m : bits[b >> 3] | m);
}

}  // namespace

bool all_of(const uint8_t* bits, uint16_t at, int w) {
  return all(bits, at, w);
}

void set(uint8_t* bits, uint16_t at, int length, bool value) {
  if (length >= kMemoryBytes) {
    std::memset(bits, value ? 0 : 0xff, kDefinedBytes);
    return;
  }
  // Single bits up to a byte boundary, whole bytes, single bits after.
  unsigned b = at;
  unsigned end = b + static_cast<unsigned>(length);
  for (; b < end && (b & 7) != 0; ++b) put(bits, static_cast<uint16_t>(b), value);
  for (; b + 8 <= end; b += 8) bits[(b >> 3) & (kDefinedBytes - 1)] = value ? 0 : 0xff;
  for (; b < end; ++b) put(bits, static_cast<uint16_t>(b), value);
}

void copy(uint8_t* bits, uint16_t dst, uint16_t src, int n) {
  // Apart and without a wrap the order cannot show: 56 at a time, a record's field at once.
  if (moves_apart(dst, src, n)) [[likely]] {
    if (n <= 56) [[likely]] {
      copy_apart(bits, dst, src, n);
      return;
    }
    for (; n > 0; n -= 56) {
      copy_apart(bits, dst, src, n < 56 ? n : 56);
      src = static_cast<uint16_t>(src + 56);
      dst = static_cast<uint16_t>(dst + 56);
    }
    return;
  }
  for (int i = n - 1; i >= 0; --i)
    put(bits, static_cast<uint16_t>(dst + i), bit(bits, static_cast<uint16_t>(src + i)));
}

namespace {

// The bits of `count` whole cells from cell `first`, wrapping at 64 KiB.
void set_cells(uint8_t* bits, int first, int count, bool value) {
  if (count <= 0) return;
  if (first >= 0 && first + count <= kDefinedBytes) {
    std::memset(bits + first, value ? 0 : 0xff, static_cast<size_t>(count));
    return;
  }
  set(bits, cell_address(first), count * 8, value);
}

}  // namespace

void frame_called(uint8_t* bits, int mp, int sp) {
  set_cells(bits, mp + 1, sp - mp, true);
  set_cells(bits, mp, 1, false);
}

void frame_entered(uint8_t* bits, int mp, int first, int sp) {
  if (mp == 0 && first <= kStandardFilesCell) first = kStandardFilesCell + 1;
  set_cells(bits, first, sp - first + 1, false);
}

int count(const uint8_t* bits, uint16_t at, int n) {
  int k = 0;
  for (int i = 0; i < n; ++i) k += bit(bits, static_cast<uint16_t>(at + i));
  return k;
}

}  // namespace defined_bits

}  // namespace zuvu
