// Sets, array indexing and byte moves.
#include "machine/opcodes.h"
#include "vm.h"

namespace zuvu::testing_vm {
namespace {

using Sets = Vm;

// The shift needs the 64-bit one, because an int cannot be shifted as far as 63. e must be from 0
// to 63.
constexpr uint64_t bit(int e) {
  return uint64_t{1} << e;
}

TEST_F(Sets, SingletonLeavesOutElementsOutsideTheRange) {
  const struct {
    int e;
    uint64_t want;
  } cases[] = {{0, 1}, {63, bit(63)}, {17, bit(17)}, {-1, 0}, {64, 0}, {-32768, 0}};
  for (const auto& c : cases) {
    SetUp();
    push_set(0xffff00000000ffff);  // all of the cell is replaced
    // Overwrites only the low word, so the old set bits above it are still there. A sgs that
    // merely changed the low part would leave them in the result.
    set_W(m, m.sp, 0, c.e);
    exec({{Op::sgs}});
    EXPECT_EQ(top_set(), c.want) << c.e;
  }
}

TEST_F(Sets, RangeIsClippedToTheElements) {
  const struct {
    int lo, hi;
    // The bounds are cut to 0 and 63 before the bits are set, so 62..70 gives two elements. A
    // range that lies wholly outside, or has lo above hi, gives the empty set and no report.
    uint64_t want;
  } cases[] = {{5, 3, 0},
               {3, 3, bit(3)},
               {0, 63, ~uint64_t{0}},
               {-5, 2, bit(0) | bit(1) | bit(2)},
               {62, 70, bit(62) | bit(63)},
               {64, 100, 0},
               {-10, -1, 0},
               {10, 12, bit(10) | bit(11) | bit(12)}};
  for (const auto& c : cases) {
    SetUp();
    push_int(c.lo);
    push_int(c.hi);
    exec({{Op::rng}});
    EXPECT_EQ(m.sp, 0);
    EXPECT_EQ(top_set(), c.want) << c.lo << ".." << c.hi;
  }
}

TEST_F(Sets, UnionIntersectionDifference) {
  const uint64_t a = bit(1) | bit(2) | bit(3) | bit(63), b = bit(2) | bit(40);
  const struct {
    int op;
    // Difference takes the top set away from the one below it. The last two rows swap the
    // operands: b without a keeps only 40, because 2 is in both.
    uint64_t left, right, want;
  } cases[] = {{Op::uni, a, b, a | bit(40)},
               {Op::int_, a, b, bit(2)},
               {Op::dif, a, b, bit(1) | bit(3) | bit(63)},
               {Op::dif, b, a, bit(40)}};
  for (const auto& c : cases) {
    SetUp();
    push_set(c.left);
    push_set(c.right);
    exec({{c.op}});
    EXPECT_EQ(m.sp, 0);
    EXPECT_EQ(top_set(), c.want) << "op " << c.op;
  }
}

TEST_F(Sets, Membership) {
  // The element lies under the set. The last three rows use a full set, so only the range check on
  // the element can make the answer 0.
  const struct {
    int e;
    uint64_t set;
    int want;
  } cases[] = {{0, 1, 1},
               {63, bit(63), 1},
               {5, ~bit(5), 0},
               {-1, ~uint64_t{0}, 0},
               {64, ~uint64_t{0}, 0},
               {-32768, ~uint64_t{0}, 0}};
  for (const auto& c : cases) {
    SetUp();
    push_int(c.e);
    push_set(c.set);
    exec({{Op::inn}});
    EXPECT_EQ(m.sp, 0);
    EXPECT_EQ(top_byte(), c.want) << c.e;
  }
}

TEST_F(Sets, IndexedAddressMovesTheByteOffset) {
  const struct {
    // The new offset is o + index * q, cut to 16 bits, and the cell number is never adjusted: 3 -
    // 8 = -5 stays a negative offset, and 300 * 300 = 90000 wraps to 24464.
    int c, o, index, q, want_o;
  } cases[] = {{10, 0, 5, 2, 10}, {10, 3, -1, 8, -5}, {10, 0, 300, 300, 24464}};
  for (const auto& c : cases) {
    SetUp();
    push_addr(c.c, c.o);
    push_int(c.index);
    exec({{Op::ixa, 0, c.q}});
    EXPECT_EQ(m.sp, 0);
    EXPECT_EQ(top_int(), c.c);
    EXPECT_EQ(top_w1(), c.want_o);
  }
}

TEST_F(Sets, IndexedThroughADescriptor) {
  // A descriptor at frame 20's byte 40 (cell 25): array at (100, 4), lower bound 1, size 8.
  // The level-1 frame is 20; the current one is 30.
  const struct { int index, want_o; } cases[] = {{1, 4}, {3, 20}, {0, -4}};
  for (const auto& c : cases) {
    SetUp();
    m.mp = 30;
    set_W(m, 31, 0, 20);
    set_W(m, 25, 0, 100);
    set_W(m, 25, 1, 4);
    set_W(m, 26, 0, 1);
    set_W(m, 27, 0, 555);  // not used
    set_W(m, 28, 0, 8);
    m.sp = 40;
    push_int(c.index);
    // Level 1 follows the link in cell 31 to frame 20, and cell 20 + 5 = 25 starts the descriptor.
    // The result replaces the index, so sp stays at 41.
    exec({{Op::ixb, 1, 43}});  // byte 43 >> 3 is cell 5 of the frame
    EXPECT_EQ(m.sp, 41);
    EXPECT_EQ(top_int(), 100);
    EXPECT_EQ(top_w1(), c.want_o) << c.index;
  }
}

class Moves : public Vm {
 protected:
  // at is a byte address. The closing zero is not written, so neighbouring bytes keep their
  // contents, and the text must fit below the end of memory because the index does not wrap.
  void text(int at, const char* s) {
    for (int i = 0; s[i]; ++i) m.mem[at + i] = static_cast<uint8_t>(s[i]);
  }
  std::string bytes(int at, int n) { return std::string(reinterpret_cast<char*>(m.mem + at), n); }
};

TEST_F(Moves, MoveWithTypeZeroIgnoresTheSourceOffset) {
  text(80, "abcdefgh");
  push_addr(30, 1);  // destination (30, 1)
  push_addr(10, 3);  // source (10, 3)
  // Type 0 reads from the start of cell 10, byte 80, though the offset is 3. Type 6 adds it and
  // reads from 83. The destination offset counts in both, giving byte 241.
  exec({{Op::mov, 0, 4}});
  EXPECT_EQ(m.sp, -1);
  EXPECT_EQ(bytes(241, 4), "abcd");
  SetUp();
  text(80, "abcdefgh");
  push_addr(30, 1);
  push_addr(10, 3);
  exec({{Op::mov, 6, 4}});
  EXPECT_EQ(bytes(241, 4), "defg");
}

TEST_F(Moves, OverlapFollowsTheLastByteFirstOrder) {
  // Destination above the source: the bytes arrive as they were.
  text(80, "abcdefgh");
  push_addr(10, 2);
  push_addr(10, 0);
  exec({{Op::mov, 6, 6}});
  EXPECT_EQ(bytes(80, 8), "ababcdef");
  // Destination below the source: source bytes are overwritten before they are read.
  SetUp();
  text(80, "abcdefgh");
  push_addr(10, 0);
  push_addr(10, 2);
  // Byte 85 takes h from 87 and 84 takes g from 86. Byte 83 then reads 85, which already holds h,
  // and so the last pair repeats downwards.
  exec({{Op::mov, 6, 6}});
  EXPECT_EQ(bytes(80, 8), "ghghghgh");
  SetUp();
  text(80, "abcdefgh");
  push_addr(10, 0);
  push_addr(10, 1);
  exec({{Op::mov, 6, 0}});  // q = 0 copies nothing
  EXPECT_EQ(bytes(80, 8), "abcdefgh");
  EXPECT_EQ(m.sp, -1);
}

TEST_F(Moves, MovesWrapAtTheTopOfMemory) {
  text(65534, "xy");
  // text does not wrap, so the third source byte is placed separately at 0. The operands go above
  // cell 50 to keep them off it.
  text(0, "z");
  m.sp = 50;
  push_addr(100, 0);
  push_addr(-1, 6);  // byte 65534
  exec({{Op::mov, 6, 3}});
  EXPECT_EQ(m.sp, 50);
  EXPECT_EQ(bytes(800, 3), "xyz");
}

TEST_F(Moves, ParameterMoveGoesFromNextToTop) {
  text(80, "abcdefgh");
  // The operands are the other way round from mov, which has its destination underneath. Both
  // offsets count here: bytes 81 to 83 go to 245.
  push_addr(10, 1);  // source
  push_addr(30, 5);  // destination
  exec({{Op::pmv, 0, 3}});
  EXPECT_EQ(m.sp, -1);
  EXPECT_EQ(bytes(245, 3), "bcd");
}

}  // namespace
}  // namespace zuvu::testing_vm
