// Data watch points: a byte range of the store (a variable, a field, an element, p^) whose
// value the run is stopped on changing. The interpreter tells of each write before it is made;
// a write into a watched range marks it, and at the next source-line mark only the marked
// ranges are compared with their snapshots.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "machine/machine.h"
#include "symbols/symbols.h"

namespace zuvu {

struct WatchPoint {
  int id = 0;
  std::string name;  // the path as the user gave it
  uint16_t address = 0;
  int size = 0;
  int type = 0;
  std::vector<uint8_t> bytes;  // the value as last seen
  std::string text;            // ... as Pascal text
  int touched_after = -1;      // a write reached the range: the mark reached last before it
};

// A change seen: what the watched value was and is.
struct WatchHit {
  int id = 0;
  std::string name, old_text, new_text;
  int16_t line = 0;   // the line that changed it: the one whose mark was reached last
  long position = 0;  // that line's record in the p-code file
};

// The value now at the watch point's range, for its snapshot.
void take_snapshot(WatchPoint& w, const Symbols* s, const Machine& m);
// Whether a write of `length` bytes at `address` reaches the range.
bool reaches(const WatchPoint& w, uint16_t address, int length);
// After writes reached the range: the change, when the value is not what it was (the snapshot
// then moves on).
bool changed(WatchPoint& w, const Symbols* s, const Machine& m, WatchHit& hit);

}  // namespace zuvu
