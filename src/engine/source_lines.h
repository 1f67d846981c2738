// The source-line records of the p-code file: where a source-line mark's record lies, and the
// line number that starts it.
#pragma once

#include <cstdint>
#include <cstdio>

#include "machine/machine.h"

namespace zuvu {

// A block of the p-code file from which line numbers are read. A run to a break point reads
// one at every line, so they come from this block while the records fall inside it, by pread,
// which leaves the stream's position and buffer alone and costs no seek.
struct LineNumberBlock {
  static constexpr int kBytes = 4096;
  int fd = -1;
  long start = -1;
  long length = 0;
  char bytes[kBytes];
};

// The file position of the line record of the source-line mark at code address k.
long line_record_position(const Machine& m, int k, int16_t q);
// The code address of the last source-line mark at or before the address, in code order (the
// line an instruction belongs to); -1 when there is none.
int mark_at_or_before(const Machine& m, int address);
// The line number at the start of the line record at position ("%d :"), 0 when unreadable.
int16_t read_line_number(std::FILE* pcode, LineNumberBlock& block, long position);

}  // namespace zuvu
