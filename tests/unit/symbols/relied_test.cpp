// Which of the symbols' `range` records hold for a value in the store of a stopped program: by
// the variable's place as the active frames see it, and a loop's only while a frame runs it.
#include "symbols/relied.h"

#include <gtest/gtest.h>

#include <string>

#include "symbols/stopped_program.h"

namespace zuvu {
namespace {

class Relied : public StoppedProgram {
 protected:
  void SetUp() override {
    StoppedProgram::SetUp();
    s = parse_symbols(std::string(kProgram) +
                      "i range 0 48 whole -5 5\n"       // i, for the whole run
                      "i range 1 48 whole 0 9 15 25\n"  // fact's k, while 15..24 runs (19 does)
                      "i range 1 40 whole 1 3 25 30\n"  // fact's n, while 25..29 runs (none)
                      "i range 0 88 elements 0 7\n"     // every element of arr
                      "i range 0 48 whole 0 8\n"        // a second range for i: both hold
                      "i range 0 56 sideways 1 2\n"     // a part of a later version
                      "i range 0 x whole 1 2\ni range 0 64 whole 1\n");  // malformed
  }
  bool relied(uint16_t address, int type, std::string& range) {
    long lo = 0, hi = 0;
    if (!relied_range(s, m, address, type, lo, hi)) return false;
    range = std::to_string(lo) + ".." + std::to_string(hi);
    return true;
  }
};

TEST_F(Relied, RecordsHoldWhereTheirVariablesLieAndTheirCodeRuns) {
  EXPECT_EQ(s.ranges.size(), 5u);
  struct Case {
    const char* what;
    int address, type;
    const char* range;  // nullptr: no record holds
  };
  const Case cases[] = {
      {"i, both of its records", 48, 1, "0..5"},
      {"fact's k, its loop running in fact's frame", kFactMark * 8 + 48, 1, "0..9"},
      {"fact's n, no frame in its code", kFactMark * 8 + 40, 1, nullptr},
      {"an element of arr", 90, 1, "0..7"},
      {"the last element of arr", 92, 1, "0..7"},
      {"a byte within an element", 89, 1, nullptr},
      {"a variable with no record", 56, 2, nullptr},
      {"past arr's end", 94, 1, nullptr},
  };
  for (const Case& c : cases) {
    std::string range;
    bool found = relied(static_cast<uint16_t>(c.address), c.type, range);
    EXPECT_EQ(found, c.range != nullptr) << c.what;
    EXPECT_EQ(range, c.range ? c.range : "") << c.what;
  }
  // Run past fact's loop: k is free.
  set_W(m, kInnerMark + 4, 0, 26);
  std::string range;
  EXPECT_FALSE(relied(kFactMark * 8 + 48, 1, range));
  EXPECT_TRUE(relied(kFactMark * 8 + 40, 1, range));
  EXPECT_EQ(range, "1..3");
}

TEST(ReliedRanges, FilesWithoutRecordsHaveNone) {
  Symbols s = parse_symbols(kProgram);
  Machine m;
  m.reset();
  long lo = 0, hi = 0;
  EXPECT_TRUE(s.ranges.empty());
  EXPECT_FALSE(relied_range(s, m, 48, 1, lo, hi));
}

}  // namespace
}  // namespace zuvu
