#include "symbols/relied.h"

#include <algorithm>
#include <vector>

#include "symbols/values.h"

namespace zuvu {

namespace {

// Each frame takes at least five cells, so no chain of the store holds more.
constexpr int kMostFrames = kStoreCells / 5 + 1;

const SymVariable* variable_of(const Symbols& s, const SymRange& r) {
  const SymProcedure* p = find_proc(s, r.proc);
  if (p == nullptr) return nullptr;
  for (int k : p->variables) {
    const SymVariable& v = s.variables[static_cast<size_t>(k)];
    if (v.offset == r.offset && v.mode != VarMode::kRoutine) return &v;
  }
  return nullptr;
}

// Whether the value at `address` is what the record covers of the variable at `at`.
bool covers(const Symbols& s, const SymRange& r, const Location& at, uint16_t address, int type) {
  if (r.part == RangePart::kWhole) return at.address == address;
  const SymType* whole = find_type(s, at.type);
  const SymType* t = resolved_type(s, type);
  if (whole == nullptr || t == nullptr || t->kind != TypeKind::kInteger) return false;
  // The elements are integers, two bytes apart from the variable's first byte on.
  auto within = static_cast<uint16_t>(address - at.address);
  return within < whole->size && within % 2 == 0;
}

}  // namespace

bool relied_range(const Symbols& s, const Machine& m, uint16_t address, int type, long& lo,
                  long& hi) {
  if (s.ranges.empty()) return false;
  const std::vector<Frame> frames = call_stack(s, m, kMostFrames);
  bool found = false;
  for (const SymRange& r : s.ranges) {
    const SymVariable* v = variable_of(s, r);
    if (v == nullptr) continue;
    for (const Frame& f : frames) {
      if (r.from >= 0 && (f.address < r.from || f.address >= r.to)) continue;
      Location at = variable_location(s, m, f, *v);
      if (!at.ok || !covers(s, r, at, address, type)) continue;
      lo = found ? std::max(lo, r.lo) : r.lo;
      hi = found ? std::min(hi, r.hi) : r.hi;
      found = true;
      break;
    }
  }
  return found;
}

}  // namespace zuvu
