/*
 * Lets a run be taken back and forward again mark by mark, by logging the bytes that each noted
 * store write is about to replace. A mark keeps the registers and its position in that log, so the
 * entries between two marks are one line's writes. Swapping them with the store undoes the line
 * and leaves in the log what redoes it. While the past is shown, new marks and writes go
 * unrecorded; recording resumes once step_forward or go_live has brought the present back.
 */
#include "engine/record.h"

#include <algorithm>
#include <cstring>

namespace zuvu {

namespace {

constexpr int kMaxPiece = 0xffff;  // a write's length fits its 16-bit field

uint16_t get16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | p[1] << 8);
}

void put16(uint8_t* p, unsigned v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}

bool same_registers(const RecordedMark& a, const RecordedMark& b) {
  return a.pc == b.pc && a.sp == b.sp && a.mp == b.mp && a.np == b.np && a.ep == b.ep;
}

RecordedMark registers_of(const Machine& m) {
  RecordedMark r;
  r.pc = m.pc;
  r.sp = m.sp;
  r.mp = m.mp;
  r.np = m.np;
  r.ep = m.ep;
  return r;
}

}  // namespace

RunRecord::RunRecord(size_t cap_bytes) : cap(std::min(cap_bytes, kMaxRecordCap)) {
  // Checkpoints take about a thirty-second of what the writes take.
  checkpoint_every = std::max<size_t>(cap / 32, kMemoryBytes);
}

void RunRecord::clear() {
  chunks.clear();
  log_end = 0;
  log_bytes = 0;
  marks.clear();
  first_serial = 0;
  checkpoints.clear();
  last_checkpoint_log = 0;
  file_operation_pending = false;
  in_past = false;
  at = 0;
  passed_file_operation = false;
}

// An entry never straddles two chunks: when it does not fit, the tail of the last chunk stays
// unused and the next one starts at log_end, so log positions run on without gaps.
uint8_t* RunRecord::append(size_t n) {
  if (chunks.empty() || chunks.back().capacity - chunks.back().used < n) {
    Chunk c;
    if (n <= kChunkBytes && spare.bytes != nullptr) {
      c = std::move(spare);  // the memory of a chunk dropped, its pages already there
    } else {
      c.capacity = std::max(kChunkBytes, n);
      c.bytes.reset(new uint8_t[c.capacity]);  // not zeroed: each byte is written before read
    }
    c.start = log_end;
    c.used = 0;
    log_bytes += c.capacity;
    chunks.push_back(std::move(c));
  }
  Chunk& c = chunks.back();
  uint8_t* p = c.bytes.get() + c.used;
  c.used += n;
  log_end += n;
  return p;
}

// Must be called before the store changes, as it saves the old bytes. A length of 70000 becomes
// two entries, of 65535 and 4465 bytes.
void RunRecord::note_write(const uint8_t* mem, uint16_t address, int length) {
  // Writes before the first mark belong to no line: the run cannot go back before it.
  if (marks.empty() || in_past) return;
  while (length > 0) {
    int n = std::min(length, kMaxPiece);
    uint8_t* p = append(kEntryHeader + static_cast<size_t>(n));
    put16(p, address);
    put16(p + 2, static_cast<unsigned>(n));
    std::memcpy(p + kEntryHeader, mem + address, static_cast<size_t>(n));  // the mapping wraps
    address = static_cast<uint16_t>(address + n);
    length -= n;
  }
  // A line that alone outgrows the cap leaves nothing to go back to: the record starts again
  // at the next mark.
  if (log_end - log_at(marks.back()) > cap) clear();
}

// A change made while the run stands at a mark, with nothing logged since, is counted to the line
// before it. Going back to that mark then still shows the new value, and only a step further back
// undoes it.
void RunRecord::write_at_stop(Machine& m, uint16_t address, const uint8_t* bytes, int length) {
  const bool at_mark = !marks.empty() && !in_past && log_end == log_at(marks.back());
  note_write(m.mem, address, length);
  for (int i = 0; i < length; ++i) m.mem[static_cast<uint16_t>(address + i)] = bytes[i];
  // note_write may just have cleared the record, so marks is checked again.
  if (!at_mark || marks.empty()) return;
  // The segment of the line before ends after the write, and the mark's checkpoint holds it.
  marks.back().log_low = static_cast<uint32_t>(log_end);
  if (!checkpoints.empty() && checkpoints.back().serial == newest()) {
    for (int i = 0; i < length; ++i)
      checkpoints.back().memory[static_cast<uint16_t>(address + i)] = bytes[i];
  }
}

void RunRecord::note_mark(const Machine& m) {
  if (in_past) return;
  RecordedMark r = registers_of(m);
  r.log_low = static_cast<uint32_t>(log_end);
  // The flag covers the stretch that ends at this mark, so step_back reports it when leaving this
  // mark backwards.
  r.file_operation = file_operation_pending;
  file_operation_pending = false;
  marks.push_back(r);
  if (checkpoints.empty() || log_end - last_checkpoint_log >= checkpoint_every) {
    Checkpoint c;
    c.serial = newest();
    c.memory.reset(new uint8_t[kMemoryBytes]);
    std::memcpy(c.memory.get(), m.mem, kMemoryBytes);
    checkpoints.push_back(std::move(c));
    last_checkpoint_log = log_end;
  }
  if (bytes_used() > cap) drop_oldest();
}

void RunRecord::drop_oldest() {
  // An eighth at a time, so that dropping is rare.
  const size_t target = cap - cap / 8;
  while (bytes_used() > target && marks.size() > 1) {
    marks.pop_front();
    ++first_serial;
    while (!checkpoints.empty() && checkpoints.front().serial < first_serial)
      checkpoints.pop_front();
    const uint64_t keep_from = log_at(marks.front());
    // A chunk goes only when all its entries lie before the oldest mark kept; the last one stays
    // for append.
    while (chunks.size() > 1 && chunks.front().start + chunks.front().used <= keep_from) {
      log_bytes -= chunks.front().capacity;
      if (chunks.front().capacity == kChunkBytes) spare = std::move(chunks.front());
      chunks.pop_front();
    }
  }
}

// Undoing must go from the last entry to the first, because writes may overlap. A byte going 1, 2,
// 3 logs 1 and 2; backwards the store gets 2, then 1, while the entries become 2 and 3, ready for
// redoing in order.
void RunRecord::swap_segment(Machine& m, uint64_t from, uint64_t to, bool backwards) {
  if (from >= to) return;
  segment.clear();
  auto chunk = std::upper_bound(chunks.begin(), chunks.end(), from,
                                [](uint64_t p, const Chunk& c) { return p < c.start; });
  --chunk;  // the chunk holding `from`
  // Entries can be walked only forwards, by their lengths, so they are gathered first. Swapping
  // leaves the headers alone.
  for (uint64_t p = from; p < to;) {
    while (p >= chunk->start + chunk->used) ++chunk;
    uint8_t* entry = chunk->bytes.get() + (p - chunk->start);
    segment.push_back(entry);
    p += kEntryHeader + get16(entry + 2);
  }
  auto swap_one = [&](uint8_t* entry) {
    uint8_t* mem = m.mem + get16(entry);
    std::swap_ranges(mem, mem + get16(entry + 2), entry + kEntryHeader);
  };
  if (backwards) {
    std::for_each(segment.rbegin(), segment.rend(), swap_one);
  } else {
    std::for_each(segment.begin(), segment.end(), swap_one);
  }
}

// Expects the swaps up to this mark to be done; a checkpoint, where there is one, then replaces
// the whole store.
void RunRecord::show(Machine& m, uint64_t serial) {
  const RecordedMark& r = mark(serial);
  m.pc = r.pc;
  m.sp = r.sp;
  m.mp = r.mp;
  m.np = r.np;
  m.ep = r.ep;
  auto c = std::lower_bound(checkpoints.begin(), checkpoints.end(), serial,
                            [](const Checkpoint& k, uint64_t s) { return k.serial < s; });
  if (c != checkpoints.end() && c->serial == serial)
    std::memcpy(m.mem, c->memory.get(), kMemoryBytes);
}

bool RunRecord::at_newest_mark(const Machine& m) const {
  return log_end == log_at(marks.back()) && same_registers(registers_of(m), marks.back());
}

bool RunRecord::step_back(Machine& m) {
  passed_file_operation = false;
  if (in_past) {
    if (at == oldest()) return false;
    swap_segment(m, log_at(mark(at - 1)), log_at(mark(at)), true);
    passed_file_operation = mark(at).file_operation;
    --at;
    show(m, at);
    return true;
  }
  if (marks.empty()) return false;
  const bool standing_at_newest = at_newest_mark(m);
  if (standing_at_newest && marks.size() < 2) return false;
  if (!present) present = std::make_unique<uint8_t[]>(kMemoryBytes);
  std::memcpy(present.get(), m.mem, kMemoryBytes);
  present_registers = registers_of(m);
  present_file_operation = file_operation_pending;
  in_past = true;
  at = newest();
  swap_segment(m, log_at(marks.back()), log_end, true);
  passed_file_operation = file_operation_pending;
  show(m, at);
  // The newest mark is where the run already stands, so showing it would be no step; one more line
  // is undone.
  if (standing_at_newest) {
    swap_segment(m, log_at(mark(at - 1)), log_at(mark(at)), true);
    passed_file_operation = mark(at).file_operation;
    --at;
    show(m, at);
  }
  return true;
}

bool RunRecord::step_forward(Machine& m) {
  if (!in_past) return false;
  if (at < newest()) {
    swap_segment(m, log_at(mark(at)), log_at(mark(at + 1)), false);
    ++at;
    show(m, at);
    // The newest mark where the run stands is the present itself.
    if (at < newest() || log_end != log_at(marks.back()) ||
        !same_registers(present_registers, marks.back()))
      return true;
  } else {
    // The present's copy overwrites the store below, but this swap is still needed: it puts the
    // old bytes back into the log for the next step back.
    swap_segment(m, log_at(marks.back()), log_end, false);
  }
  std::memcpy(m.mem, present.get(), kMemoryBytes);
  m.pc = present_registers.pc;
  m.sp = present_registers.sp;
  m.mp = present_registers.mp;
  m.np = present_registers.np;
  m.ep = present_registers.ep;
  file_operation_pending = present_file_operation;
  in_past = false;
  return true;
}

// Replays line by line, as copying the present alone would leave the log's entries swapped. Ends
// when step_forward finds the run live.
void RunRecord::go_live(Machine& m) {
  while (step_forward(m)) {
  }
}

}  // namespace zuvu
