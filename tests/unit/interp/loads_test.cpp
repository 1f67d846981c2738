// Loads, stores, address pushes, constants, increment and decrement.
#include <cstring>

#include "machine/opcodes.h"
#include "vm.h"

namespace zuvu::testing_vm {
namespace {

using Loads = Vm;

// Fills bytes 0..1023 with a pattern so any load shows where it read from.
void fill_pattern(Machine& m) {
  // Seven is odd, so any 256 bytes in a row hold 256 different values. A load that is off by less
  // than that reads a wrong first byte.
  for (int i = 0; i < 1024; ++i) m.mem[i] = static_cast<uint8_t>(i * 7 + 1);
}

// One row describes a direct access for both the load and the store test. The byte address is the
// base, 80 for a frame at mp 10 or 0 for globals, plus q times scale.
struct Direct {
  int op;
  int width;
  bool local;  // relative to the frame (level 0, mp = 10) or to byte 0
  int scale;   // q counts words (2) or bytes (1)
};

// Word and wider accesses count q in two-byte words even when they move four or eight bytes; only
// the byte and char forms count in bytes.
constexpr Direct kLoads[] = {
    {Op::lod, 2, true, 2},   {Op::loda, 4, true, 2},  {Op::lodr, 8, true, 2},
    {Op::lods, 8, true, 2},  {Op::lodb, 1, true, 1},  {Op::lodc, 1, true, 1},
    {Op::ldo, 2, false, 2},  {Op::ldoa, 4, false, 2}, {Op::ldor, 8, false, 2},
    {Op::ldos, 8, false, 2}, {Op::ldob, 1, false, 1}, {Op::ldoc, 1, false, 1},
};

TEST_F(Loads, DirectLoadsPushTheirWidthAndLeaveTheRestOfTheCell) {
  for (const Direct& d : kLoads) {
    SetUp();
    fill_pattern(m);
    m.mp = 10;
    m.sp = 60;
    std::memset(m.mem + 61 * 8, 0xee, 8);  // old contents of the cell that becomes the top
    exec({{d.op, 0, 3}});
    // With q = 3, lod reads from 80 + 6 = 86 and lodb from 83, while ldo reads from 6 and ldob
    // from 3.
    int a = (d.local ? 80 : 0) + 3 * d.scale;
    ASSERT_EQ(m.sp, 61) << "op " << d.op;
    for (int k = 0; k < 8; ++k) {
      // A push writes only its own width, so the bytes above it keep the 0xee. Code that reads a
      // whole cell after a narrow load sees those old bytes.
      int want = k < d.width ? m.mem[a + k] : 0xee;
      EXPECT_EQ(m.mem[61 * 8 + k], want) << "op " << d.op << " byte " << k;
    }
  }
}

constexpr Direct kStores[] = {
    {Op::str, 2, true, 2},   {Op::stra, 4, true, 2},  {Op::strr, 8, true, 2},
    {Op::strs, 8, true, 2},  {Op::strb, 1, true, 1},  {Op::strc, 1, true, 1},
    {Op::sro, 2, false, 2},  {Op::sroa, 4, false, 2}, {Op::sror, 8, false, 2},
    {Op::sros, 8, false, 2}, {Op::srob, 1, false, 1}, {Op::sroc, 1, false, 1},
};

TEST_F(Loads, DirectStoresWriteTheirWidthAndPop) {
  for (const Direct& d : kStores) {
    SetUp();
    m.mp = 10;
    m.sp = 60;
    // Eight different nonzero bytes, so a missing or misplaced byte differs from the zeroed store
    // around the target.
    for (int k = 0; k < 8; ++k) m.mem[60 * 8 + k] = static_cast<uint8_t>(0x10 + k);
    exec({{d.op, 0, 5}});
    int a = (d.local ? 80 : 0) + 5 * d.scale;
    EXPECT_EQ(m.sp, 59) << "op " << d.op;
    // Nine bytes cover the widest store and one byte past it. For narrower stores the rest of the
    // range must still be zero.
    for (int k = 0; k < 9; ++k) {
      int want = k < d.width ? 0x10 + k : 0;
      EXPECT_EQ(m.mem[a + k], want) << "op " << d.op << " byte " << k;
    }
  }
}

TEST_F(Loads, LevelOperandFollowsStaticLinks) {
  // Frames at 40 (current), 30 and 20: static links 40 -> 30 -> 20.
  m.mp = 40;
  set_W(m, 41, 0, 30);
  set_W(m, 31, 0, 20);
  set_W(m, 20 + 2, 0, 222);  // word 8 of frame 20 is cell 22 word 0
  set_W(m, 30 + 2, 0, 111);
  m.sp = 50;
  // lod 2 follows two links to frame 20 and reads byte 160 + 16 = 176, the start of cell 22. lda
  // pushes the frame it finds and the offset as a pair, without adding them.
  exec({{Op::lod, 2, 8}, {Op::lod, 1, 8}, {Op::lda, 2, 6}});
  EXPECT_EQ(W(m, 51, 0), 222);
  EXPECT_EQ(W(m, 52, 0), 111);
  EXPECT_EQ(W(m, 53, 0), 20);
  EXPECT_EQ(W(m, 53, 1), 6);
}

TEST_F(Loads, AddressPushes) {
  m.mp = 7;
  // An address is a cell number in word 0 and a byte offset in word 1. lda fills in both, lao
  // leaves the cell at 0 and puts q in the offset, and lca puts q in the cell and leaves the
  // offset at 0.
  exec({{Op::lda, 0, 6}, {Op::lao, 0, 42}, {Op::lca, 0, 1681}});
  EXPECT_EQ(W(m, 0, 0), 7);
  EXPECT_EQ(W(m, 0, 1), 6);
  EXPECT_EQ(W(m, 1, 0), 0);
  EXPECT_EQ(W(m, 1, 1), 42);
  EXPECT_EQ(W(m, 2, 0), 1681);
  EXPECT_EQ(W(m, 2, 1), 0);
}

TEST_F(Loads, AddressFromLdaReachesTheWordOfLodWithHalfTheOffset) {
  m.mp = 10;
  // lda counts its offset in bytes and lod in words, so both reach 80 + 6 = 86. sto pops the value
  // and the address, which leaves the loaded word alone on the stack.
  exec({{Op::lda, 0, 6}, {Op::ldc, kTypeInteger, 1234}, {Op::sto}, {Op::lod, 0, 3}});
  EXPECT_EQ(m.sp, 0);
  EXPECT_EQ(top_int(), 1234);
  EXPECT_EQ(load16(m, 86), 1234);
}

TEST_F(Loads, IndirectStoresRoundWordOffsetsDownAndBytesStayExact) {
  struct Case {
    int op, width, offset, at;
  };
  // Rounding goes down to an even byte, not to the access width: offset 7 gives byte 87, and stos
  // writes its eight bytes from 86, across two cells. stob and stoc keep the odd address.
  const Case cases[] = {
      {Op::sto, 2, 3, 82},  {Op::stoa, 4, 5, 84}, {Op::stor, 8, 1, 80},
      {Op::stos, 8, 7, 86}, {Op::stob, 1, 3, 83}, {Op::stoc, 1, 5, 85},
  };
  for (const Case& c : cases) {
    SetUp();
    push_addr(10, c.offset);
    // The value is built by hand in the cell above the address, since these stores expect the
    // address under the value. They pop both.
    ++m.sp;
    for (int k = 0; k < 8; ++k) m.mem[m.sp * 8 + k] = static_cast<uint8_t>(0x30 + k);
    exec({{c.op}});
    EXPECT_EQ(m.sp, -1) << "op " << c.op;
    // The range starts two bytes below the lowest target, 80, and ends two bytes past the furthest
    // store, which stops at 93.
    for (int k = 78; k < 96; ++k) {
      int want = k >= c.at && k < c.at + c.width ? 0x30 + k - c.at : 0;
      EXPECT_EQ(m.mem[k], want) << "op " << c.op << " byte " << k;
    }
  }
}

TEST_F(Loads, IndirectLoadsAddQToTheOffsetThenRound) {
  struct Case {
    int op, width, offset, q, at;
  };
  // The address is cell * 8 + offset + q, rounded down to even except for the byte forms: inda
  // gives 80 + 0 + 5 = 85, so 84. q may be negative, as in 80 + 9 - 2 = 87.
  const Case cases[] = {
      {Op::ind, 2, 1, 2, 82},  {Op::inda, 4, 0, 5, 84}, {Op::indr, 8, 9, 0, 88},
      {Op::inds, 8, 2, 0, 82}, {Op::indb, 1, 1, 2, 83}, {Op::indc, 1, 9, -2, 87},
  };
  for (const Case& c : cases) {
    SetUp();
    fill_pattern(m);
    m.sp = 60;
    set_W(m, 60, 0, 10);
    set_W(m, 60, 1, c.offset);
    // The address fills the low four bytes of the cell and the loaded value replaces it in place,
    // so sp does not move. Marking the high half shows whether a narrow load touches it.
    std::memset(m.mem + 60 * 8 + 4, 0xee, 4);
    exec({{c.op, 0, c.q}});
    EXPECT_EQ(m.sp, 60);
    for (int k = 0; k < c.width; ++k) {
      EXPECT_EQ(m.mem[60 * 8 + k], m.mem[c.at + k]) << "op " << c.op << " byte " << k;
    }
    // The eight-byte forms overwrite the whole cell, so the mark can survive only in the narrower
    // ones.
    if (c.width <= 4) {
      EXPECT_EQ(m.mem[60 * 8 + 7], 0xee) << "op " << c.op;
    }
  }
}

TEST_F(Loads, ImmediateConstants) {
  struct Case {
    int p, q;
    uint64_t want;  // the whole top cell, which starts as 0xeeee...
  };
  // Each type writes its own width: one byte for booleans and chars, two for integers, four zero
  // bytes for the last two types whatever q is. A char keeps the low byte of q, so 0x141 becomes
  // 0x41, and a boolean with q = 2 stores 0.
  const Case cases[] = {
      {kTypeBoolean, 1, 0xeeeeeeeeeeeeee01},  {kTypeBoolean, 2, 0xeeeeeeeeeeeeee00},
      {kTypeBoolean, 0, 0xeeeeeeeeeeeeee00},  {kTypeChar, 0x141, 0xeeeeeeeeeeeeee41},
      {kTypeInteger, -2, 0xeeeeeeeeeeeefffe}, {kTypeOther, 0, 0xeeeeeeee00000000},
      {kTypeAddress, 99, 0xeeeeeeee00000000},
  };
  for (const Case& c : cases) {
    SetUp();
    std::memset(m.mem, 0xee, 8);
    exec({{Op::ldc, c.p, c.q}});
    EXPECT_EQ(m.sp, 0);
    EXPECT_EQ(top_set(), c.want) << "p " << c.p << " q " << c.q;
  }
}

TEST_F(Loads, TableConstants) {
  store_real(m, cell_address(1361), 2.5);
  store64(m, cell_address(1441), 0x8000000000000001);
  // The low word comes first: 1 * 65536 + 34464 makes the value, and the integer form must copy
  // both words.
  set_W(m, 1281, 0, 0x86a0);
  set_W(m, 1281, 1, 1);  // 100000
  exec({{Op::lct, kTypeReal, 1361},
        {Op::lct, kTypeSet, 1441},
        {Op::lct, kTypeInteger, 1281},
        {Op::lct, 0, 0},  // a '.' line: nothing at all
        {Op::lct, kTypeChar, 1361}});
  // Five records ran but only three pushed. The p = 0 and char forms leave sp alone, so the
  // integer sits in cell 2, bytes 16 to 19.
  EXPECT_EQ(m.sp, 2);
  EXPECT_EQ(load_real(m, cell_address(0)), 2.5);
  EXPECT_EQ(load64(m, cell_address(1)), 0x8000000000000001u);
  EXPECT_EQ(load16(m, 16), static_cast<int16_t>(0x86a0));
  EXPECT_EQ(load16(m, 18), 1);
}

TEST_F(Loads, IncrementAndDecrement) {
  struct Case {
    int op, w0, w1, q, want_w0, want_w1;
  };
  // Only incr and decr change the offset in word 1; the others change word 0 and leave word 1 as
  // it was. Arithmetic wraps at 16 bits, so 32767 + 1 is -32768, but nothing is cut to a byte:
  // incc takes 255 to 256.
  const Case cases[] = {
      {Op::inc, 32767, 9, 1, -32768, 9}, {Op::inca, 5, 2, 1, 6, 2},
      {Op::incr, 5, 2, 8, 5, 10},        {Op::incb, 0, 0, 1, 1, 0},
      {Op::incc, 255, 0, 1, 256, 0},     {Op::dec, -32768, 0, 1, 32767, 0},
      {Op::deca, 5, 2, 2, 3, 2},         {Op::decr, 5, 2, 3, 5, -1},
      {Op::decb, 1, 0, 1, 0, 0},         {Op::decc, 0x41, 0, 1, 0x40, 0},
  };
  for (const Case& c : cases) {
    SetUp();
    push_addr(c.w0, c.w1);
    exec({{c.op, 0, c.q}});
    EXPECT_EQ(top_int(), static_cast<int16_t>(c.want_w0)) << "op " << c.op;
    EXPECT_EQ(top_w1(), c.want_w1) << "op " << c.op;
  }
}

TEST_F(Loads, AccessesNearTheTopOfMemoryWrap) {
  // Word 32767 is byte 65534: a real stored there runs on into bytes 0 to 5.
  m.sp = 4;
  // The value goes to cell 5, bytes 40 to 47, clear of the low bytes that the wrapped store
  // writes. Its lowest byte is stored first, so 1 and 2 end the memory and 3 to 8 follow from byte
  // 0.
  push_set(0x0807060504030201);
  exec({{Op::sror, 0, 32767}, {Op::ldor, 0, 32767}});
  EXPECT_EQ(m.mem[65534], 1);
  EXPECT_EQ(m.mem[65535], 2);
  for (int k = 0; k < 6; ++k) EXPECT_EQ(m.mem[k], k + 3);
  EXPECT_EQ(top_set(), 0x0807060504030201u);
}

}  // namespace
}  // namespace zuvu::testing_vm
