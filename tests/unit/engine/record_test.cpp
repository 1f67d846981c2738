// The run record on its own: writes noted before they happen, marks, and going back and forth,
// checked against copies of the memory taken at every mark while the "run" went on.
#include "engine/record.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace zuvu {
namespace {

// A run of `marks` lines, each making a few writes (noted first, as the interpreter does) of
// lengths up to `longest` at addresses drawn from a fixed sequence, some of them overlapping and
// some wrapping past the memory's end; the memory and registers at every mark are kept.
struct Simulated {
  Machine m;
  RunRecord record;
  std::vector<std::vector<uint8_t>> memory_at;  // by mark serial
  std::vector<int16_t> sp_at;
  uint32_t seed = 12345;

  explicit Simulated(size_t cap) : record(cap) { m.reset(); }

  uint32_t next() {
    seed = seed * 1103515245u + 12345u;
    return seed >> 8;
  }

  void write(uint16_t at, int length, uint8_t value) {
    record.note_write(m.mem, at, length);
    for (int i = 0; i < length; ++i) m.mem[static_cast<uint16_t>(at + i)] = value;
  }

  void mark() {
    m.sp = static_cast<int16_t>(memory_at.size() % 3000);  // something that moves
    m.pc = static_cast<int16_t>(memory_at.size() % 2000);
    record.note_mark(m);
    memory_at.emplace_back(m.mem, m.mem + kMemoryBytes);
    sp_at.push_back(m.sp);
  }

  void run(int marks, int longest) {
    for (int k = 0; k < marks; ++k) {
      mark();
      for (int w = static_cast<int>(next() % 4); w > 0; --w) {
        uint16_t at = next() % 5 == 0 ? static_cast<uint16_t>(0xfffc) : next() % 512;
        write(at, 1 + static_cast<int>(next() % longest), static_cast<uint8_t>(next()));
      }
    }
  }

  bool shows(uint64_t serial) const {
    return std::memcmp(m.mem, memory_at[serial].data(), kMemoryBytes) == 0 && m.sp == sp_at[serial];
  }
};

TEST(RunRecord, GoingBackShowsEachMarkAsItWasAndForwardReturnsToThePresent) {
  struct Case {
    const char* name;
    int marks;
    int longest;
  };
  const Case cases[] = {{"short writes", 200, 8}, {"long writes", 50, 3000}};
  for (const Case& c : cases) {
    Simulated s(kDefaultRecordCap);
    s.run(c.marks, c.longest);
    s.write(10, 4, 0xaa);
    const std::vector<uint8_t> present(s.m.mem, s.m.mem + kMemoryBytes);
    // The run made writes after its last mark (a stop inside a line): back first to that mark.
    ASSERT_TRUE(s.record.step_back(s.m)) << c.name;
    EXPECT_EQ(s.record.position(), s.record.newest()) << c.name;
    for (uint64_t k = s.record.newest();; --k) {
      ASSERT_TRUE(s.shows(k)) << c.name << ", back at mark " << k;
      if (k == 0) break;
      ASSERT_TRUE(s.record.step_back(s.m));
    }
    EXPECT_FALSE(s.record.step_back(s.m)) << "nothing before the oldest mark";
    // Halfway forward, a little back, then forward to the present.
    for (int k = 0; k < c.marks / 2; ++k) ASSERT_TRUE(s.record.step_forward(s.m));
    for (int k = 0; k < 3; ++k) ASSERT_TRUE(s.record.step_back(s.m));
    ASSERT_TRUE(s.shows(s.record.position())) << c.name;
    s.record.go_live(s.m);
    EXPECT_TRUE(s.record.live());
    EXPECT_EQ(std::memcmp(s.m.mem, present.data(), kMemoryBytes), 0) << c.name;
  }
}

TEST(RunRecord, StandingAtTheNewestMarkABackStepGoesToTheOneBefore) {
  Simulated s(kDefaultRecordCap);
  s.run(3, 4);
  s.mark();  // the run stops at its fourth mark, before the line runs
  ASSERT_TRUE(s.record.step_back(s.m));
  EXPECT_EQ(s.record.position(), 2u);
  EXPECT_TRUE(s.shows(2));
  // Forward again: the newest mark is the present itself.
  ASSERT_TRUE(s.record.step_forward(s.m));
  EXPECT_TRUE(s.record.live());
  EXPECT_TRUE(s.shows(3));

  Simulated one(kDefaultRecordCap);
  one.mark();
  EXPECT_FALSE(one.record.step_back(one.m)) << "a single mark has no line before it";
}

// A debugger's set while the run stands at its newest mark goes with the line before it: going
// back past that line takes it back, and the mark shows it again going forward, with or without
// a checkpoint at the mark.
TEST(RunRecord, AWriteAtAStopGoesBackWithTheLineBeforeIt) {
  for (size_t every : {size_t{1}, size_t{1} << 30}) {
    Simulated s(kDefaultRecordCap);
    s.record.checkpoint_every = every;
    s.run(3, 4);
    s.write(300, 2, 0x11);
    s.mark();  // stopped at mark 3
    const uint8_t value[2] = {0x34, 0x12};
    s.record.write_at_stop(s.m, 300, value, 2);
    EXPECT_EQ(load16(s.m, 300), 0x1234);
    s.memory_at[3].assign(s.m.mem, s.m.mem + kMemoryBytes);  // mark 3 as the run goes on from it
    ASSERT_TRUE(s.record.step_back(s.m));
    EXPECT_EQ(s.record.position(), 2u);
    EXPECT_TRUE(s.shows(2)) << every;
    EXPECT_NE(load16(s.m, 300), 0x1234) << every;
    s.record.go_live(s.m);
    EXPECT_TRUE(s.shows(3)) << every;
    // The run goes on (marks 4 and 5, and writes after 5); back past mark 3 from there, and
    // forward to it again.
    s.run(2, 4);
    ASSERT_TRUE(s.record.step_back(s.m));
    for (uint64_t k = 5; k > 2; --k) {
      ASSERT_TRUE(s.record.step_back(s.m));
      EXPECT_TRUE(s.shows(k - 1)) << every << ", back at mark " << k - 1;
    }
    ASSERT_TRUE(s.record.step_forward(s.m));
    EXPECT_EQ(s.record.position(), 3u);
    EXPECT_TRUE(s.shows(3)) << every;
    EXPECT_EQ(load16(s.m, 300), 0x1234) << every;
  }
}

TEST(RunRecord, TheCapDropsTheOldestHistoryFirst) {
  const size_t cap = size_t{6} << 20;
  Simulated s(cap);
  s.record.checkpoint_every = size_t{1} << 20;
  s.run(4000, 3000);  // far more than the cap holds
  EXPECT_LE(s.record.bytes_used(), cap);
  EXPECT_GT(s.record.oldest(), 0u);
  EXPECT_EQ(s.record.newest(), 3999u);
  EXPECT_GT(s.record.checkpoint_count(), 0u);
  // What is kept is exact back to the oldest mark kept, and no further.
  ASSERT_TRUE(s.record.step_back(s.m));
  while (s.record.step_back(s.m)) ASSERT_TRUE(s.shows(s.record.position()));
  EXPECT_EQ(s.record.position(), s.record.oldest());
  EXPECT_TRUE(s.shows(s.record.oldest()));
  s.record.go_live(s.m);
  EXPECT_TRUE(s.record.live());
}

TEST(RunRecord, CheckpointsAndThePresentRestoreBytesThatWereNotNoted) {
  Simulated s(kDefaultRecordCap);
  s.record.checkpoint_every = 1;  // a checkpoint at every mark
  s.mark();
  s.write(100, 2, 7);
  s.mark();
  s.m.mem[200] = 9;  // a write the interpreter did not note (a stack temporary)
  s.write(100, 2, 8);
  s.mark();
  s.m.mem[200] = 10;
  ASSERT_TRUE(s.record.step_back(s.m));  // to mark 1
  EXPECT_EQ(s.m.mem[100], 7);
  EXPECT_EQ(s.m.mem[200], 0) << "as the checkpoint of mark 1 holds it";
  ASSERT_TRUE(s.record.step_back(s.m));
  EXPECT_EQ(s.m.mem[100], 0);
  s.record.go_live(s.m);
  EXPECT_EQ(s.m.mem[100], 8);
  EXPECT_EQ(s.m.mem[200], 10) << "as the present was left";
}

TEST(RunRecord, FileOperationsAreReportedWhenGoneBackPast) {
  Simulated s(kDefaultRecordCap);
  s.mark();
  s.record.note_file_operation();  // the line of mark 0 worked on a file
  s.mark();
  s.mark();
  ASSERT_TRUE(s.record.step_back(s.m));  // to 1: over a line without one
  EXPECT_FALSE(s.record.passed_file_operation);
  ASSERT_TRUE(s.record.step_back(s.m));  // to 0: back over the file's line
  EXPECT_TRUE(s.record.passed_file_operation);
}

TEST(RunRecord, ALineThatOutgrowsTheCapStartsTheRecordAgain) {
  Simulated s(size_t{1} << 20);
  s.run(5, 8);
  for (int k = 0; k < 40; ++k) s.write(0, 30000, static_cast<uint8_t>(k));
  EXPECT_TRUE(s.record.empty());
  EXPECT_FALSE(s.record.step_back(s.m));
  s.mark();
  s.mark();
  EXPECT_TRUE(s.record.step_back(s.m));
}

}  // namespace
}  // namespace zuvu
