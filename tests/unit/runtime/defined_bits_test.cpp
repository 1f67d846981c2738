// The defined bits' copy follows a byte move bit for bit: the bytes' order where they overlap or
// wrap, every bit outside the destination left as it was.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "runtime/tracking.h"

namespace zuvu {
namespace {

bool bit_of(const std::vector<uint8_t>& bits, unsigned b) {
  b &= kMemoryBytes - 1;
  return bits[b >> 3] >> (b & 7) & 1;
}

// The move's own order, byte n - 1 first, one bit at a time.
void reference_copy(std::vector<uint8_t>& bits, uint16_t dst, uint16_t src, int n) {
  for (int i = n - 1; i >= 0; --i) {
    unsigned d = static_cast<uint16_t>(dst + i);
    uint8_t m = static_cast<uint8_t>(1u << (d & 7));
    bool v = bit_of(bits, static_cast<uint16_t>(src + i));
    bits[d >> 3] = static_cast<uint8_t>(v ? bits[d >> 3] | m : bits[d >> 3] & ~m);
  }
}

TEST(DefinedBits, ACopyLeavesTheBitsAsTheBytesMoveLeavesTheBytes) {
  struct Case {
    uint16_t dst, src;
    int n;
  };
  const Case cases[] = {
      {800, 808, 10},           // a record of 10 bytes, both aligned, apart
      {803, 1205, 10},          // neither aligned
      {1000, 2001, 1},          // one byte
      {1001, 3000, 55},         // one word's worth and more
      {1007, 3003, 56},         // exactly one step
      {1002, 3001, 57},         // one step and a bit
      {4000, 9001, 200},        // many steps
      {4007, 9006, 200},        // many steps, both at the end of a byte
      {100, 104, 20},           // overlapping, the destination below: the order shows
      {104, 100, 20},           // overlapping, the destination above
      {65530, 200, 12},         // the destination wraps at 64 KiB
      {300, 65533, 9},          // the source wraps
      {16000, 65536 - 60, 60},  // the source ends at the last byte
      {65536 - 33, 500, 33},    // the destination ends at the last byte
      {7, 7, 16},               // onto itself
  };
  std::mt19937 random(23);
  for (const Case& c : cases) {
    std::vector<uint8_t> bits(kDefinedRegion, 0);
    for (int i = 0; i < kDefinedBytes; ++i) bits[i] = static_cast<uint8_t>(random());
    std::vector<uint8_t> want = bits;
    reference_copy(want, c.dst, c.src, c.n);
    defined_bits::copy(bits.data(), c.dst, c.src, c.n);
    for (int i = 0; i < kDefinedBytes; ++i)
      ASSERT_EQ(bits[i], want[i]) << c.dst << " <- " << c.src << ", " << c.n << " bytes: byte "
                                  << i;
    for (int i = kDefinedBytes; i < kDefinedRegion; ++i)
      ASSERT_EQ(bits[i], 0) << "past the bits, byte " << i;
  }
}

}  // namespace
}  // namespace zuvu
