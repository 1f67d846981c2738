#include "engine/source_lines.h"

#include <unistd.h>

#include <cctype>

#include "machine/opcodes.h"

namespace zuvu {

namespace {

// The byte at `position` of the p-code file, through the line-number block; EOF past the end.
int block_byte(LineNumberBlock& b, int fd, long position) {
  if (b.fd != fd || position < b.start || position >= b.start + b.length) {
    if (b.fd == fd && b.start >= 0 && position == b.start + b.length &&
        b.length < LineNumberBlock::kBytes) {
      return EOF;  // the block already reaches the end of the file
    }
    ssize_t got = pread(fd, b.bytes, sizeof b.bytes, position);
    b.fd = fd;
    b.start = position;
    b.length = got > 0 ? got : 0;
    if (b.length == 0) return EOF;
  }
  return static_cast<unsigned char>(b.bytes[position - b.start]);
}

}  // namespace

long line_record_position(const Machine& m, int k, int16_t q) {
  if (k >= 0 && k < kCodeRecords && m.rem_position[k] >= 0) return m.rem_position[k];
  return q;
}

int mark_at_or_before(const Machine& m, int address) {
  for (int k = address < kCodeRecords ? address : kCodeRecords - 1; k >= 0; --k) {
    if (m.code[k].op == Op::rem) return k;
  }
  return -1;
}

int16_t read_line_number(std::FILE* pcode, LineNumberBlock& b, long position) {
  if (pcode == nullptr || position <= 0) return 0;
  const int fd = fileno(pcode);
  // As "%d" reads it: white space, an optional sign, digits; kept to its low 16 bits.
  long at = position;
  int c = block_byte(b, fd, at++);
  while (c != EOF && std::isspace(c)) c = block_byte(b, fd, at++);
  bool negative = c == '-';
  if (c == '-' || c == '+') c = block_byte(b, fd, at++);
  uint32_t value = 0;
  for (; c >= '0' && c <= '9'; c = block_byte(b, fd, at++))
    value = (value * 10 + (c - '0')) & 0xffff;
  if (negative) value = (0u - value) & 0xffff;
  return static_cast<int16_t>(value);
}

}  // namespace zuvu
