// The tracked loop: every store write reaches the observers before the bytes change, and with
// undefined values checked a load of bytes never written is reported at its own record.
#include <vector>

#include "machine/opcodes.h"
#include "vm.h"

namespace zuvu::testing_vm {
namespace {

struct Seen {
  uint16_t at;
  int length;
  int16_t old_word;  // the word at `at` as the observer saw it
};

class Tracked : public Vm {
 protected:
  std::vector<Seen> seen;
  static void observe(void* data, uint16_t at, int length) {
    auto* self = static_cast<Tracked*>(data);
    self->seen.push_back(Seen{at, length, load16(self->m, at)});
  }
  void watch() { ASSERT_TRUE(st.track.add_observer(&Tracked::observe, this)); }
  void check_undefined() { st.settings.check_undefined = 1; }
};

TEST_F(Tracked, EveryStoreWriteIsSeenBeforeItsBytesChange) {
  struct Case {
    const char* what;
    std::initializer_list<Rec> recs;
    uint16_t at;
    int length;
  };
  // Globals at cell 100 (byte 800) are 77 before each case.
  const Case cases[] = {
      {"sroi", {{Op::ldc, kTypeInteger, 5}, {Op::sro, 0, 400}}, 800, 2},
      {"sror", {{Op::lct, kTypeReal, 0}, {Op::sror, 0, 400}}, 800, 8},
      {"stri level 0", {{Op::ldc, kTypeInteger, 5}, {Op::str, 0, 400}}, 800, 2},
      {"stoc", {{Op::lao, 0, 800}, {Op::ldc, kTypeChar, 65}, {Op::stoc}}, 800, 1},
      {"fused ldoi inci sroi", {{Op::ldo, 0, 400}, {Op::inc, 0, 1}, {Op::sro, 0, 400}}, 800, 2},
      {"movi", {{Op::lao, 0, 800}, {Op::lao, 0, 808}, {Op::mov, kTypeInteger, 12}}, 800, 12},
  };
  for (const Case& c : cases) {
    SetUp();
    seen.clear();
    watch();
    set_W(m, 100, 0, 77);
    exec(c.recs);
    ASSERT_EQ(seen.size(), 1u) << c.what;
    EXPECT_EQ(seen[0].at, c.at) << c.what;
    EXPECT_EQ(seen[0].length, c.length) << c.what;
    EXPECT_EQ(seen[0].old_word, 77) << c.what;
  }
}

TEST_F(Tracked, UntrackedRunsNoteNothingAndAnObserverGoneIsNotCalled) {
  watch();
  st.track.remove_observer(&Tracked::observe, this);
  exec({{Op::ldc, kTypeInteger, 5}, {Op::sro, 0, 400}});
  EXPECT_TRUE(seen.empty());
  EXPECT_FALSE(st.track.active);
}

TEST_F(Tracked, LoadsOfUndefinedBytesAreReportedAtTheirOwnRecord) {
  struct Case {
    const char* what;
    std::initializer_list<Rec> recs;
    int pc;  // of the load reported; -1: none
  };
  // Cell 100 is in the stack's space, undefined until written; cell 101 too.
  const Case cases[] = {
      {"ldoi never written", {{Op::ldo, 0, 400}}, 0},
      {"ldoi after sroi", {{Op::ldc, kTypeInteger, 1}, {Op::sro, 0, 400}, {Op::ldo, 0, 400}}, -1},
      {"ldoi of the other word",
       {{Op::ldc, kTypeInteger, 1}, {Op::sro, 0, 400}, {Op::ldo, 0, 401}},
       2},
      {"fused, second load",
       {{Op::ldc, kTypeInteger, 1}, {Op::sro, 0, 400}, {Op::ldo, 0, 400}, {Op::ldo, 0, 404}},
       3},
      {"indi through an address", {{Op::lao, 0, 808}, {Op::ind, 0, 0}}, 1},
      {"movi carries the bits",
       {{Op::ldc, kTypeInteger, 1},
        {Op::sro, 0, 400},
        {Op::lao, 0, 808},
        {Op::lao, 0, 800},
        {Op::mov, kTypeInteger, 8},
        {Op::ldo, 0, 404},
        {Op::ldo, 0, 405}},
       6},
      // Byte n - 1 moves first: bytes 802..803 reach 800..801 only after 804..805 (never
      // written) have overwritten them.
      {"movi onto an overlapping source above, in the bytes' order",
       {{Op::ldc, kTypeInteger, 1},
        {Op::sro, 0, 401},
        {Op::lao, 0, 800},
        {Op::lao, 0, 802},
        {Op::mov, kTypeInteger, 4},
        {Op::ldo, 0, 400}},
       5},
      {"udf undoes a store",
       {{Op::ldc, kTypeInteger, 1},
        {Op::sro, 0, 400},
        {Op::lao, 0, 800},
        {Op::udf, 0, 2},
        {Op::ldo, 0, 400}},
       4},
      {"constants are defined", {{Op::lct, kTypeReal, 0}}, -1},
      // Direct loads and stores whose bytes' bits lie in two bytes of bits, or wrap at 64 KiB.
      {"ldor after sror, four bytes into a cell",
       {{Op::lct, kTypeReal, 0}, {Op::sror, 0, 402}, {Op::ldor, 0, 402}},
       -1},
      {"ldor of which only the first word was stored",
       {{Op::ldc, kTypeInteger, 1}, {Op::sro, 0, 402}, {Op::ldor, 0, 402}},
       2},
      {"loda after stra at level 0, across two cells",
       {{Op::lao, 0, 800}, {Op::stra, 0, 403}, {Op::loda, 0, 403}},
       -1},
      {"loda at level 0 of which only the first word was stored",
       {{Op::ldc, kTypeInteger, 1}, {Op::str, 0, 403}, {Op::loda, 0, 403}},
       2},
      {"ldor after sror at the memory's last word, wrapping",
       {{Op::lct, kTypeReal, 0}, {Op::sror, 0, 32767}, {Op::ldor, 0, 32767}},
       -1},
      {"ldor at the last word, its wrapped bytes never stored",
       {{Op::ldc, kTypeInteger, 1}, {Op::sro, 0, 32767}, {Op::ldor, 0, 32767}},
       2},
  };
  for (const Case& c : cases) {
    SetUp();
    check_undefined();
    std::string out = exec(c.recs);
    std::string expected = c.pc < 0 ? "" : "\nUndefined value.\npc = " + std::to_string(c.pc);
    EXPECT_EQ(out.substr(0, expected.size()), expected) << c.what << ": " << out;
    if (c.pc < 0) {
      EXPECT_EQ(out, "") << c.what;
    }
  }
}

TEST_F(Tracked, AFrameHasItsMarkAndParametersDefinedAndItsLocalsAndResultNot) {
  check_undefined();
  m.mp = 0;
  m.sp = 9;
  m.ep = 20;
  place({{Op::mst, 0}, {Op::ldc, kTypeInteger, 42}, {Op::cup, 1, 10}, {Op::ujp, 0, 2001}});
  // The function reads its parameter (defined), then its local (not), then returns its result
  // unassigned.
  place({{Op::ent, 0, 8},
         {Op::ent, 1, 4},
         {Op::lod, 0, 20},
         {Op::lod, 0, 24},
         {Op::ret, kTypeInteger}},
        10);
  std::string out = exec_placed();
  EXPECT_NE(out.find("Undefined value.\npc = 13 "), std::string::npos) << out;
  EXPECT_NE(out.find("Undefined value.\npc = 14 "), std::string::npos) << out;
  EXPECT_EQ(out.find("pc = 12 "), std::string::npos) << out;
}

// A call from a wild stack (sp near -32768): the frame's mark wraps above it, so the frame
// counts no cells; its bits go the long way, without a shift by the negative count (the
// debugger's fuzz target found the shift under the sanitizers).
TEST_F(Tracked, ACallFromAWildStackSetsItsFrameBitsTheLongWay) {
  check_undefined();
  m.mp = 0;
  m.sp = -32766;
  m.ep = 20;
  place({{Op::cup, 0, 10}, {Op::ujp, 0, 2001}});
  place({{Op::ret, 0}}, 10);
  exec_placed();
  SUCCEED();
}

}  // namespace
}  // namespace zuvu::testing_vm
