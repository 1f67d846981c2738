// Data watch points: a byte range of the store (a variable, a field, an element, p^) whose
// value the run is stopped on changing. The interpreter tells of writes; only a write into a
// watched range costs a comparison, of that range.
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
};

// A change seen: what the watched value was and is.
struct WatchHit {
  int id = 0;
  std::string name, old_text, new_text;
  int16_t line = 0;  // the line that changed it: the one whose mark was reached last
};

// The value now at the watch point's range, for its snapshot.
void take_snapshot(WatchPoint& w, const Symbols* s, const Machine& m);
// After a write of `length` bytes at `address`: the change, when the write reached the range
// and the value is not what it was (the snapshot then moves on).
bool changed(WatchPoint& w, const Symbols* s, const Machine& m, uint16_t address, int length,
             WatchHit& hit);

}  // namespace zuvu
