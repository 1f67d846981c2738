// The run record, for stepping backwards: while a debugged run records, every store write's
// old bytes, the registers at every source-line mark and, every so often, a checkpoint of the
// whole memory, in bounded memory with the oldest history dropped first.
//
// The record is a list of marks, each followed by its segment: the writes the line made until
// the next mark. Going back over a segment swaps each write's bytes with the memory's, last
// write first, so the entry then holds the bytes the write had left and going forward swaps them
// back, first write first: forward steps replay the record and execute nothing, so output is not
// written again, input is not read again, and every byte the interpreter noted is as it was. A
// checkpoint at a mark, and the present saved on leaving it, restore the bytes it did not note
// (the stack's temporaries, what a child program wrote through the shared memory).
//
// Nothing of the program outside its memory goes back: its files, what it wrote, what it read.
// Each mark says whether a file operation ran on the line before it, so that a front end can
// say so when going back past one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "machine/machine.h"

namespace zuvu {

constexpr size_t kDefaultRecordCap = size_t{256} << 20;
constexpr size_t kMaxRecordCap = size_t{1} << 31;  // a mark keeps 32 bits of its log position

// The registers at a source-line mark (pc is past the mark) and what the line before it did.
struct RecordedMark {
  // The low 32 bits of where its segment starts in the write log: the log kept is shorter
  // than 4 GiB, so the position is the one that many bytes before the log's end. A mark so
  // takes 16 bytes, and there is one for every line run.
  uint32_t log_low = 0;
  int16_t pc = 0, sp = 0, mp = 0, np = 0, ep = 0;
  bool file_operation = false;  // a file was worked on since the mark before
};

// The marks in blocks of 64 KB: one is added for every line run, so they must cost no
// allocation each; a block dropped is kept for the next.
struct MarkBlocks {
  static constexpr size_t kPerBlock = 4096;
  std::deque<std::unique_ptr<RecordedMark[]>> blocks;
  std::unique_ptr<RecordedMark[]> spare;
  size_t first = 0;  // index in blocks[0] of the oldest mark
  size_t count = 0;

  bool empty() const { return count == 0; }
  size_t size() const { return count; }
  size_t bytes() const { return blocks.size() * kPerBlock * sizeof(RecordedMark); }
  RecordedMark& operator[](size_t i) {
    i += first;
    return blocks[i / kPerBlock][i % kPerBlock];
  }
  const RecordedMark& operator[](size_t i) const {
    i += first;
    return blocks[i / kPerBlock][i % kPerBlock];
  }
  RecordedMark& front() { return (*this)[0]; }
  RecordedMark& back() { return (*this)[count - 1]; }
  const RecordedMark& back() const { return (*this)[count - 1]; }
  void push_back(const RecordedMark& r) {
    if (first + count == blocks.size() * kPerBlock)
      blocks.push_back(spare != nullptr
                           ? std::move(spare)
                           : std::unique_ptr<RecordedMark[]>(new RecordedMark[kPerBlock]));
    ++count;
    back() = r;
  }
  void pop_front() {
    --count;
    if (++first == kPerBlock) {
      spare = std::move(blocks.front());
      blocks.pop_front();
      first = 0;
    }
  }
  void clear() {
    blocks.clear();
    first = count = 0;
  }
};

struct RunRecord {
  // The memory the record may take: the write log, the marks and the checkpoints together.
  size_t cap = kDefaultRecordCap;

  explicit RunRecord(size_t cap_bytes = kDefaultRecordCap);
  RunRecord(const RunRecord&) = delete;
  RunRecord& operator=(const RunRecord&) = delete;

  // -- recording, while the run is live --------------------------------------------------------
  // Before a write of `length` bytes at `at` (wrapping), with the bytes as they still are.
  void note_write(const uint8_t* mem, uint16_t at, int length);
  // At a source-line mark: the registers, and a checkpoint when one is due.
  void note_mark(const Machine& m);
  // Writes `length` bytes into the memory at `at` while the run stands at a stop (a debugger
  // setting a variable). At the newest mark itself the write goes with the line before it, so
  // that going back past that line takes it back too and the mark shows it.
  void write_at_stop(Machine& m, uint16_t at, const uint8_t* bytes, int length);
  // A Pascal file other than Input and Output, a shell command or a child program was used.
  void note_file_operation() { file_operation_pending = true; }
  // Forgets everything (a new run).
  void clear();

  // -- going back and forth --------------------------------------------------------------------
  bool empty() const { return marks.empty(); }
  bool live() const { return !in_past; }
  // Serial numbers of the oldest and newest marks kept; a mark's number stays as older ones go.
  uint64_t oldest() const { return first_serial; }
  uint64_t newest() const { return first_serial + marks.size() - 1; }
  // The mark whose state the machine shows while not live.
  uint64_t position() const { return at; }
  const RecordedMark& mark(uint64_t serial) const { return marks[serial - first_serial]; }

  // To the mark before the one shown (from live: the newest mark, or the one before it when the
  // run stands at the newest mark itself). False, with nothing changed, at the oldest mark.
  bool step_back(Machine& m);
  // To the next mark, or back to the present after the newest. False when live.
  bool step_forward(Machine& m);
  // Back to the present.
  void go_live(Machine& m);
  // Whether the last step back went past a line that worked on a file.
  bool passed_file_operation = false;

  // -- for tests and figures ---------------------------------------------------------------------
  size_t bytes_used() const { return log_bytes + marks.bytes() + checkpoint_bytes(); }
  size_t checkpoint_count() const { return checkpoints.size(); }
  // A checkpoint is taken at a mark once the log has grown by this much since the last one.
  size_t checkpoint_every = 0;

 private:
  struct Chunk {
    uint64_t start = 0;  // log position of bytes[0]; the log's positions run on from chunk to chunk
    size_t used = 0;
    size_t capacity = 0;
    std::unique_ptr<uint8_t[]> bytes;
  };
  struct Checkpoint {
    uint64_t serial = 0;
    std::unique_ptr<uint8_t[]> memory;
  };
  // One write in the log: its address, its length, then its bytes.
  static constexpr size_t kEntryHeader = 4;
  static constexpr size_t kChunkBytes = size_t{1} << 20;

  std::deque<Chunk> chunks;
  Chunk spare;           // the last chunk dropped, for the next one
  uint64_t log_end = 0;  // log position after the last entry
  size_t log_bytes = 0;  // capacity of the chunks kept
  MarkBlocks marks;
  uint64_t first_serial = 0;
  std::deque<Checkpoint> checkpoints;
  uint64_t last_checkpoint_log = 0;
  bool file_operation_pending = false;

  bool in_past = false;
  uint64_t at = 0;
  // The present, saved on leaving it: memory and registers.
  std::unique_ptr<uint8_t[]> present;
  RecordedMark present_registers;
  bool present_file_operation = false;

  uint64_t log_at(const RecordedMark& r) const {
    return log_end - static_cast<uint32_t>(static_cast<uint32_t>(log_end) - r.log_low);
  }
  size_t checkpoint_bytes() const { return checkpoints.size() * size_t{kMemoryBytes}; }
  uint8_t* append(size_t n);
  // Swaps the memory with the writes logged from `from` to `to`: last first going backwards.
  void swap_segment(Machine& m, uint64_t from, uint64_t to, bool backwards);
  std::vector<uint8_t*> segment;  // the entries of the segment being swapped
  void show(Machine& m, uint64_t serial);
  void drop_oldest();
  bool at_newest_mark(const Machine& m) const;
};

}  // namespace zuvu
