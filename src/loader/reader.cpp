/*
 * Feeds the loader characters and numbers from a p-code file. Bytes enter through raw_get, which
 * folds CR LF into one line feed and counts what it took; get and peek share one pending character
 * on top of it. The scan methods look with peek before taking a character with get, so the one
 * that ends a number is left for the next read. Number text beyond the limit ends the run through
 * fatal_stop instead of returning false.
 */
#include "loader/reader.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "loader/loader.h"

namespace zuvu {

namespace {

// Lies below kEnd and outside the byte range, so a peeked end of file still counts as a pending
// character.
constexpr int kNone = PcodeReader::kEnd - 1;

// Characters of the longest number text taken (sign, digits, point and exponent): far more
// than any value needs, and what the run-time reader of reals keeps.
constexpr int kNumberLimit = 400;

void too_long() {
  fatal_stop("Number too long.", "NUMBER");
}

bool is_space(int c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}
bool is_digit(int c) {
  return c >= '0' && c <= '9';
}
bool is_hex_digit(int c) {
  return c != PcodeReader::kEnd && std::isxdigit(c);
}

}  // namespace

int PcodeReader::raw_get() {
  int c = getc_unlocked(file_);
  if (c == EOF) {
    if (std::ferror(file_) && read_error_ == 0) read_error_ = errno;
    // The end mark stands for no bytes, so position() subtracts nothing while it is pending.
    pending_bytes_ = 0;
    return kEnd;
  }
  pending_bytes_ = 1;
  if (c == '\r') {
    int next = getc_unlocked(file_);
    if (next == '\n') {
      pending_bytes_ = 2;
      consumed_ += 2;
      return '\n';
    }
    // A carriage return on its own is delivered as a character, and the byte after it goes back to
    // the stream.
    if (next != EOF) ungetc(next, file_);
  }
  consumed_ += 1;
  return c;
}

int PcodeReader::get() {
  int c = pending_;
  if (c != kNone) {
    pending_ = kNone;
  } else {
    c = raw_get();
  }
  // Counted when taken, not when peeked: a line feed still in look-ahead belongs to the line it
  // ends.
  if (c == '\n') ++line_ends_;
  return c;
}

int PcodeReader::peek() {
  if (pending_ == kNone) pending_ = raw_get();
  return pending_;
}

void PcodeReader::skip_line() {
  for (int c = get(); c != '\n' && c != kEnd; c = get()) {
  }
}

long PcodeReader::position() {
  // With CR LF peeked at offset 10, consumed_ is 12 and pending_bytes_ is 2, which gives 10.
  return pending_ == kNone ? consumed_ : consumed_ - pending_bytes_;
}

void PcodeReader::skip_space() {
  while (is_space(peek())) get();
}

bool PcodeReader::scan_decimal(int64_t& value, bool& whole) {
  bool negative = false;
  // The sign is consumed even if no digit follows and the scan fails.
  if (peek() == '+' || peek() == '-') negative = get() == '-';
  if (!is_digit(peek())) return false;
  // Kept modulo 2^64, so the low bits that callers keep are exact however long the number is.
  uint64_t v = 0;
  whole = true;
  for (int length = 1; is_digit(peek()); ++length) {
    if (length > kNumberLimit) too_long();
    // Tested before multiplying, because the product can wrap past 2^64 to a small number that the
    // test after it would miss.
    if (v > static_cast<uint64_t>(INT64_MAX) / 10) whole = false;
    v = v * 10 + static_cast<uint64_t>(get() - '0');
    if (v > static_cast<uint64_t>(INT64_MAX)) whole = false;
  }
  value = static_cast<int64_t>(negative ? 0 - v : v);
  return true;
}

bool PcodeReader::scan_int(int& value) {
  int32_t v;
  if (!scan_long(v)) return false;
  value = v;
  return true;
}

bool PcodeReader::scan_clamped(int& value) {
  skip_space();
  int64_t v;
  bool whole;
  // Noted before scan_decimal takes the sign, as a wrapped value no longer shows it: -99999999999
  // must give INT_MIN.
  bool negative = peek() == '-';
  if (!scan_decimal(v, whole)) return false;
  if (!whole || v > INT_MAX || v < INT_MIN) {
    value = negative ? INT_MIN : INT_MAX;
  } else {
    value = static_cast<int>(v);
  }
  return true;
}

bool PcodeReader::scan_long(int32_t& value) {
  skip_space();
  int64_t v;
  bool whole;
  if (!scan_decimal(v, whole)) return false;
  // Keeps the low 32 bits, so 4294967297 becomes 1.
  value = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v)));
  return true;
}

bool PcodeReader::scan_double(double& value) {
  skip_space();
  // Gathers the longest run that can form a decimal floating-point number, then converts it.
  char text[kNumberLimit + 1];
  int length = 0;
  auto take = [&] {
    if (length == kNumberLimit) too_long();
    text[length++] = static_cast<char>(get());
  };
  if (peek() == '+' || peek() == '-') take();
  if (std::isalpha(peek()) && peek() != kEnd) {
    // "inf", "infinity" and "nan" as the C conversion accepts them.
    while (peek() != kEnd && std::isalpha(peek()) && length < 16) take();
  } else {
    while (is_digit(peek())) take();
    if (peek() == '.') {
      take();
      while (is_digit(peek())) take();
    }
    if (peek() == 'e' || peek() == 'E') {
      take();
      if (peek() == '+' || peek() == '-') take();
      while (is_digit(peek())) take();
    }
  }
  if (length == 0) return false;
  text[length] = '\0';
  char* end = nullptr;
  double d = std::strtod(text, &end);
  // strtod may use only part of the text: "1e+" gives 1, with all three characters already
  // consumed.
  if (end == text) return false;
  value = d;
  return true;
}

bool PcodeReader::scan_hex(unsigned& value) {
  skip_space();
  bool negative = false;
  if (peek() == '+' || peek() == '-') negative = get() == '-';
  bool any = false;
  if (peek() == '0') {
    get();
    // The leading zero is itself a digit, so "0" and "0x" both convert to 0.
    any = true;
    if (peek() == 'x' || peek() == 'X') get();
  }
  uint32_t v = 0;
  for (int length = any ? 1 : 0; is_hex_digit(peek()); ++length) {
    if (length >= kNumberLimit) too_long();
    int c = std::tolower(get());
    v = v * 16 + static_cast<uint32_t>(is_digit(c) ? c - '0' : c - 'a' + 10);
    any = true;
  }
  if (!any) return false;
  value = negative ? 0u - v : v;
  return true;
}

}  // namespace zuvu
