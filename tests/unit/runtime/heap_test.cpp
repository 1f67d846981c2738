// The heap: new from np, the first-fit free list, dispose's range check, mark and release.
#include "runtime_fixture.h"

namespace zuvu {
namespace {

constexpr int kPtr = 30;   // the pointer variable's cell
constexpr int kMark = 31;  // the mark variable's cell

class Heap : public RuntimeTest {
 protected:
  // Calls procedure 4 with the pointer variable's address and the size in bytes. The check on sp
  // holds for success and failure alike: both operands must be popped.
  void new_(int bytes, int offset = 0) {
    push_addr(kPtr, offset);
    push_int(bytes);
    int sp = m.sp;
    csp(4);
    EXPECT_EQ(m.sp, sp - 2);
  }
  std::string new_printed(int bytes) {
    push_addr(kPtr, 0);
    push_int(bytes);
    return printed(4);
  }
  void dispose(int cell, int offset, int cells) {
    push_addr(cell, offset);
    push_int(cells);
    csp(25);
  }
  void mark() {
    push_int(kMark);
    csp(20);
  }
  void release() {
    push_int(kMark);
    csp(2);
  }
  int ptr() const { return W(m, kPtr, 0); }
  int head() const { return W(m, kFreeListHead, 0); }
  // A free block carries its own link: word 0 of its first cell is the next block, with 0 at the
  // end, and word 1 is its size in cells. The limit of 20 keeps a looping list from hanging the
  // test.
  std::vector<std::pair<int, int>> free_list() const {
    std::vector<std::pair<int, int>> blocks;
    for (int b = head(); b > 0 && blocks.size() < 20; b = W(m, b, 0))
      blocks.push_back({b, W(m, b, 1)});
    return blocks;
  }
  using Blocks = std::vector<std::pair<int, int>>;
};

TEST_F(Heap, NewTakesWholeCellsBelowNp) {
  set_W(m, kPtr, 1, 77);
  new_(16);
  EXPECT_EQ(ptr(), 1279);
  EXPECT_EQ(W(m, kPtr, 1), 0);
  EXPECT_EQ(m.np, 1279);
  // 9 bytes round up to two 8-byte cells: 1279 - 2 = 1277.
  new_(9);
  EXPECT_EQ(ptr(), 1277);
  EXPECT_EQ(m.np, 1277);
  new_(0);
  EXPECT_EQ(ptr(), 1277);
  EXPECT_EQ(m.np, 1277);
  new_(65535);  // unsigned size: 8192 cells, more than there is
}

TEST_F(Heap, PointerWordIsReachedAtAnEvenOffset) {
  // Offset 3 is rounded down to 2, which is word 1 of the cell; word 2 gets the zero half.
  new_(8, 3);
  EXPECT_EQ(W(m, kPtr, 1), 1280);
  EXPECT_EQ(W(m, kPtr, 2), 0);
}

TEST_F(Heap, DisposedBlockIsReusedOnlyWhenTheSpaceBelowNpRunsOut) {
  new_(16);  // 1279
  dispose(1279, 0, 2);
  EXPECT_EQ(free_list(), (Blocks{{1279, 2}}));
  new_(16);
  EXPECT_EQ(ptr(), 1277);  // fresh cells while np - 2 > ep
  // np - 2 now equals ep instead of lying above it, so new turns to the free list. The block fits
  // exactly and leaves the list.
  m.ep = static_cast<int16_t>(m.np - 2);
  new_(16);
  EXPECT_EQ(ptr(), 1279);
  EXPECT_EQ(head(), 0);
}

TEST_F(Heap, FirstFitSkipsSmallBlocksAndSplitsLargerOnes) {
  m.np = 1200;
  dispose(1210, 0, 5);
  dispose(1220, 0, 3);  // the 3-cell block is first
  // Four cells from np would reach ep, so the list is searched: 3 cells at 1220 are too few, 5 at
  // 1210 give up their first four, and the last one, 1214, takes the block's place.
  m.ep = static_cast<int16_t>(m.np - 4);
  new_(32);
  EXPECT_EQ(ptr(), 1210);
  EXPECT_EQ(free_list(), (Blocks{{1220, 3}, {1214, 1}}));
  EXPECT_EQ(m.np, 1200);
}

TEST_F(Heap, FailedNewReportsAndLeavesNil) {
  m.np = 100;
  // 100 - 2 is not above ep and the list is empty, so both ways fail. The fives prove that nil is
  // really written.
  m.ep = 99;
  set_W(m, kPtr, 0, 5);
  set_W(m, kPtr, 1, 5);
  push_addr(kPtr, 0);
  push_int(16);
  int sp = m.sp;
  std::string out = printed(4);
  EXPECT_EQ(out, "\nNew allocation request exceeds heap space.\n" + dump(sp));
  EXPECT_EQ(W(m, kPtr, 0), 0);
  EXPECT_EQ(W(m, kPtr, 1), 0);
  EXPECT_EQ(m.np, 100);
}

TEST_F(Heap, DisposeRangeCheck) {
  m.np = 1279;
  push_addr(1000, 0);
  push_int(2);
  int sp = m.sp;
  std::string out = printed(25);
  EXPECT_EQ(out, "\nDisposal of out-of-range pointer: 1000\nError in Dispose().\n" + dump(sp));
  EXPECT_EQ(head(), 0);
  dispose(1279, 0, 2);
  EXPECT_EQ(free_list(), (Blocks{{1279, 2}}));
  // The check is against the whole store above np, less the size.
  push_addr(2003, 0);
  push_int(2);
  out = printed(25);
  EXPECT_NE(out.find("\nDisposal of out-of-range pointer: 2003\nError in Dispose()."),
            std::string::npos);
  dispose(2002, 0, 2);
  EXPECT_EQ(head(), 2002);
  m.np = 1200;
  dispose(1270, 17, 1);  // offset 17 is two cells on: b = 1272
  EXPECT_EQ(head(), 1272);
}

TEST_F(Heap, MarkAndReleaseCutBackNpAndDropFreeBlocksBelowTheMark) {
  new_(8);  // 1280
  mark();
  EXPECT_EQ(W(m, kMark, 0), 1280);
  EXPECT_EQ(W(m, kMark, 1), 0);
  new_(8);   // 1279
  new_(8);   // 1278
  new_(16);  // 1276
  dispose(1280, 0, 1);
  dispose(1278, 0, 1);
  dispose(1279, 0, 1);
  EXPECT_EQ(free_list(), (Blocks{{1279, 1}, {1278, 1}, {1280, 1}}));
  // 1278 and 1279 lie below the mark of 1280 and go back under np; left on the list, they could be
  // handed out twice.
  release();
  EXPECT_EQ(m.np, 1280);
  EXPECT_EQ(free_list(), (Blocks{{1280, 1}}));
}

TEST_F(Heap, ReleaseDropsBlocksBelowTheMarkBehindABlockAboveIt) {
  new_(8);  // 1280
  mark();
  new_(8);  // 1279
  dispose(1279, 0, 1);
  dispose(1280, 0, 1);  // at the mark: stays, and comes first
  EXPECT_EQ(free_list(), (Blocks{{1280, 1}, {1279, 1}}));
  // Here the head stays, so the walk must unlink a block from behind one it keeps.
  release();
  EXPECT_EQ(free_list(), (Blocks{{1280, 1}}));
}

TEST_F(Heap, ACircularFreeListCannotHang) {
  new_(8);
  dispose(1280, 0, 1);
  dispose(1280, 0, 1);  // disposed twice: the block links to itself
  // There is no room below np and the block is one cell too small, so the search follows its link
  // to itself.
  m.ep = static_cast<int16_t>(m.np);
  std::string out = new_printed(16);
  EXPECT_NE(out.find("New allocation request exceeds heap space."), std::string::npos);
  set_W(m, kMark, 0, 1281);
  set_W(m, kMark, 1, 0);
  release();  // returns: the walk is bounded
  EXPECT_EQ(m.np, 1281);
}

}  // namespace
}  // namespace zuvu
