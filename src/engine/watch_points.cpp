#include "engine/watch_points.h"

#include "symbols/values.h"

namespace zuvu {

namespace {

uint8_t byte_at(const Machine& m, uint16_t address, int i) {
  return m.mem[static_cast<uint16_t>(address + i)];
}

std::string text_of(const WatchPoint& w, const Symbols* s, const Machine& m) {
  if (s != nullptr && s->present && find_type(*s, w.type) != nullptr)
    return format_value(*s, m, w.type, w.address);
  std::string out;  // without symbols: the bytes
  for (uint8_t b : w.bytes) out += (out.empty() ? "" : " ") + std::to_string(b);
  return out;
}

}  // namespace

void take_snapshot(WatchPoint& w, const Symbols* s, const Machine& m) {
  w.bytes.resize(static_cast<size_t>(w.size));
  for (int i = 0; i < w.size; ++i) w.bytes[static_cast<size_t>(i)] = byte_at(m, w.address, i);
  w.text = text_of(w, s, m);
}

bool reaches(const WatchPoint& w, uint16_t address, int length) {
  // Ranges of the 16-bit address space, which wraps: the write reaches the range when it
  // starts inside it or the range starts inside the write.
  const uint16_t into_range = static_cast<uint16_t>(address - w.address);
  const uint16_t into_write = static_cast<uint16_t>(w.address - address);
  return into_range < w.size || into_write < length;
}

bool changed(WatchPoint& w, const Symbols* s, const Machine& m, WatchHit& hit) {
  bool same = true;
  for (int i = 0; i < w.size && same; ++i)
    same = w.bytes[static_cast<size_t>(i)] == byte_at(m, w.address, i);
  if (same) return false;
  hit.id = w.id;
  hit.name = w.name;
  hit.old_text = w.text;
  take_snapshot(w, s, m);
  hit.new_text = w.text;
  return true;
}

}  // namespace zuvu
