// Character and number reading of a p-code file, with the conversions of C's formatted input.
#pragma once

#include <cstdint>
#include <cstdio>

namespace zuvu {

// A p-code file read character by character with one character of look-ahead. A carriage
// return directly before a line feed is not seen, so files with CR LF line ends read exactly as
// files with line feeds only; positions stay byte offsets in the file.
class PcodeReader {
 public:
  static constexpr int kEnd = -1;

  // The file is read from its current position, which counts as position `start`.
  PcodeReader(std::FILE* file, long start) : file_(file), consumed_(start) {}

  int get();
  int peek();
  bool at_line_end() { return peek() == '\n' || peek() == kEnd; }
  // Reads up to and including the next line feed, or to the end of the file.
  void skip_line();
  // File position of the next character to be read.
  long position();
  // The number of the line (from 1) that the next character read belongs to.
  int line() const { return line_ends_ + 1; }
  // True when reading stopped on a read error rather than the end of the file.
  bool failed() const { return std::ferror(file_) != 0; }
  // The error number of the failed read (0 when none failed): errno itself is gone by the time
  // the failure is reported.
  int read_error() const { return read_error_; }

  // The conversions "%d" (kept as int; callers keep the bits they need), "%ld" (32-bit),
  // "%lf" and "%x". Each skips white space, line ends included, first; each returns false when
  // nothing was converted, leaving its output unchanged.
  bool scan_int(int& value);
  // "%d" for a number that must be taken whole (a label number): a value beyond the range of
  // int is held at the nearer end instead of keeping its low bits.
  bool scan_clamped(int& value);
  bool scan_long(int32_t& value);
  bool scan_double(double& value);
  bool scan_hex(unsigned& value);

 private:
  int raw_get();
  void skip_space();
  // Reads an optional sign and decimal digits; false when there were no digits. The value is
  // kept modulo 2^64; `whole` tells whether it is also the number's exact value.
  bool scan_decimal(int64_t& value, bool& whole);

  std::FILE* file_;
  int pending_ = kEnd - 1;  // one character of look-ahead, or none
  int pending_bytes_ = 0;   // bytes of the file the pending character stands for
  long consumed_;           // bytes taken from the file so far, look-ahead included
  int line_ends_ = 0;       // line feeds taken by get
  int read_error_ = 0;
};

}  // namespace zuvu
