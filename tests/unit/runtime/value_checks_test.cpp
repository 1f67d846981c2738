// The checks compiled code asks the machine for through rck, sck and srg: which values pass, the
// report of one that does not, and what is left on the stack either way.
#include "runtime/value_checks.h"

#include <cmath>
#include <limits>

#include "machine/stdprocs.h"
#include "runtime_fixture.h"

namespace zuvu {
namespace {

using ValueChecks = RuntimeTest;

TEST(RealArguments, EachKindAcceptsExactlyItsDomain) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // The rows sit close to each limit. Truncation drops the fraction, so 32767.999 becomes 32767
  // and -32768.999 becomes -32768, both of which fit in 16 bits; rounding takes a half away from
  // zero, so 32767.5 becomes 32768 and is refused. Negative zero compares equal to zero, so the
  // logarithm refuses it and the square root takes it.
  struct Case {
    RealCheck kind;
    double x;
    bool valid;
  } cases[] = {
      {RealCheck::kLn, 1e-320, true},       {RealCheck::kLn, 0.0, false},
      {RealCheck::kLn, -0.0, false},        {RealCheck::kLn, inf, true},
      {RealCheck::kLn, nan, false},         {RealCheck::kSqrt, 0.0, true},
      {RealCheck::kSqrt, -0.0, true},       {RealCheck::kSqrt, -1e-300, false},
      {RealCheck::kSqrt, nan, false},       {RealCheck::kTrunc, 32767.999, true},
      {RealCheck::kTrunc, 32768.0, false},  {RealCheck::kTrunc, -32768.999, true},
      {RealCheck::kTrunc, -32769.0, false}, {RealCheck::kTrunc, inf, false},
      {RealCheck::kTrunc, nan, false},      {RealCheck::kRound, 32767.49, true},
      {RealCheck::kRound, 32767.5, false},  {RealCheck::kRound, -32768.49, true},
      {RealCheck::kRound, -32768.5, false}, {RealCheck::kRound, nan, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(real_argument_valid(static_cast<int>(c.kind), c.x), c.valid)
        << static_cast<int>(c.kind) << " " << c.x;
  }
  // A kind no compiler writes checks nothing.
  EXPECT_TRUE(real_argument_valid(7, nan));
}

TEST_F(ValueChecks, RealCheckReportsAndPopsOnlyTheKind) {
  push_real(-2.0);
  push_int(static_cast<int>(RealCheck::kSqrt));
  // Taken while the real and the kind are both on the stack, since the expected dump is of the
  // stack at that depth.
  int sp = m.sp;
  std::string out = printed(Std::rck);
  EXPECT_EQ(out, "\nReal value out of range.\n" + dump(sp));
  EXPECT_EQ(m.sp, sp - 1);
  EXPECT_EQ(load_real(m, cell_address(m.sp)), -2.0);
  // The refused -2.0 is still on top, so pushing another kind checks the same real again and
  // brings the stack back to the depth saved in sp.
  push_int(static_cast<int>(RealCheck::kLn));
  out = printed(Std::rck);
  EXPECT_EQ(out, "\nReal value out of range.\n" + dump(sp));
  push_real(4.0);
  push_int(static_cast<int>(RealCheck::kSqrt));
  EXPECT_EQ(printed(Std::rck), "");
}

TEST_F(ValueChecks, SetCheckComparesWithTheMask) {
  auto push_set = [&](uint64_t bits) {
    ++m.sp;
    store64(m, cell_address(m.sp), bits);
  };
  push_set(0b110);
  push_set(0b11110);
  int sp = m.sp;
  EXPECT_EQ(printed(Std::sck), "");
  EXPECT_EQ(m.sp, sp - 1);
  EXPECT_EQ(load64(m, cell_address(m.sp)), 0b110u);
  // The 0b110 left by the first check now meets a mask that allows member 0 alone; members 1 and 2
  // fall outside it.
  push_set(0b1);
  std::string out = printed(Std::sck);
  EXPECT_EQ(out, "\nSet value out of range.\n" + dump(sp));
  EXPECT_EQ(load64(m, cell_address(m.sp)), 0b110u);
}

TEST_F(ValueChecks, SetRangeRefusesOnlyANonEmptyRangeBeyondTheMachinesMembers) {
  // An empty range gives the empty set whatever its bounds, as 100 to 5 does. A refused range
  // still leaves the members that fit: 60 to 64 gives bits 60 to 63, and -1 to 0 gives bit 0.
  struct Case {
    int lo, hi;
    bool refused;
    uint64_t set;
  } cases[] = {
      {0, 63, false, ~uint64_t{0}},
      {3, 4, false, 0b11000},
      {5, -3, false, 0},
      {100, 5, false, 0},
      {60, 64, true, uint64_t{15} << 60},
      {-1, 0, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lo);
    push_int(c.lo);
    push_int(c.hi);
    int sp = m.sp;
    std::string out = printed(Std::srg);
    EXPECT_EQ(out, c.refused ? "\nInteger value out of range.\n" + dump(sp) : "");
    EXPECT_EQ(m.sp, sp - 1);
    EXPECT_EQ(load64(m, cell_address(m.sp)), c.set);
    // Drops the resulting set so that the next case starts at the same depth.
    --m.sp;
  }
}

}  // namespace
}  // namespace zuvu
