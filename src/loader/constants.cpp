#include "loader/constants.h"

#include <cstdio>

#include "loader/loader.h"
#include "machine/opcodes.h"

namespace zuvu {

namespace {

// The advanced top at which each table is full.
constexpr int kIntegerLimit = 1360;
constexpr int kRealLimit = 1440;
constexpr int kSetLimit = 1520;
constexpr int kBoundsLimit = 1680;
constexpr int kStringLimit = 2002;  // the top may reach it, not pass it
constexpr int kStringChars = 80;

}  // namespace

ConstantTables::ConstantTables(Machine& m) : m_(m) {}

// Word 0 takes the low half and word 1 the high half: 40000 is 0x9c40 and 0, while -40000 is
// 0x63c0 and 0xffff. After a repeat the candidate is left at the top, where the next one
// overwrites it.
int16_t ConstantTables::integer(int32_t v) {
  const int t = integer_top_;
  set_W(m_, t, 0, v & 0xffff);
  set_W(m_, t, 1, (v >> 16) & 0xffff);
  for (int k = kIntegerTableBase; k < t; ++k)
    if (W(m_, k, 0) == W(m_, t, 0) && W(m_, k, 1) == W(m_, t, 1)) return static_cast<int16_t>(k);
  // Only a new constant can overflow. With the top at 1359 a repeat is still found, but a new
  // value raises the top to 1360 and stops the load.
  if (++integer_top_ == kIntegerLimit) fatal_stop("Integer table overflow.", "ASSEMBLE,2");
  return static_cast<int16_t>(t);
}

int16_t ConstantTables::real(double d) {
  const int t = real_top_;
  store_real(m_, cell_address(t), d);
  // Pooled by their bits: -0.0 and 0.0 are equal as values but two constants.
  for (int k = kRealTableBase; k < t; ++k)
    if (load64(m_, cell_address(k)) == load64(m_, cell_address(t))) return static_cast<int16_t>(k);
  if (++real_top_ == kRealLimit) fatal_stop("Real table overflow.", "ASSEMBLE,3");
  return static_cast<int16_t>(t);
}

int16_t ConstantTables::set(PcodeReader& in) {
  const int t = set_top_;
  uint64_t bits = 0;
  // The character after "(" is a separator; each element is followed by exactly one character,
  // and ")" directly after the last one closes the list.
  int c = in.get();
  // "( 1 5)" sets bits 1 and 5, giving 0x22; "()" skips the loop and gives the empty set.
  while (c != ')') {
    if (c == '\n' || c == PcodeReader::kEnd) fatal_stop("Set constant not closed.", "ASSEMBLE,SET");
    int e = 0;
    if (!in.scan_int(e)) fatal_stop("Illegal set element.", "ASSEMBLE,SET");
    // Checked before the shift, which is undefined for a negative count or one above 63.
    if (e < 0 || e > 63) fatal_stop("Set element out of range.", "ASSEMBLE,SET");
    bits |= uint64_t{1} << e;
    c = in.get();
  }
  store64(m_, cell_address(t), bits);
  for (int k = kSetTableBase; k < t; ++k)
    if (load64(m_, cell_address(k)) == bits) return static_cast<int16_t>(k);
  if (++set_top_ == kSetLimit) fatal_stop("Set table overflow.", "ASSEMBLE,6");
  return static_cast<int16_t>(t);
}

// The top names the upper cell of the next free pair, so it starts one above the table base and
// moves in twos.
int16_t ConstantTables::bounds_pair(int a, int b) {
  const int t = bounds_top_;
  set_W(m_, t - 1, 0, a);
  set_W(m_, t, 0, b);
  for (int k = kBoundsTableBase + 1; k <= t - 2; k += 2)
    if (W(m_, k - 1, 0) == W(m_, t - 1, 0) && W(m_, k, 0) == W(m_, t, 0))
      return static_cast<int16_t>(k);
  bounds_top_ += 2;
  if (bounds_top_ == kBoundsLimit)
    fatal_stop("Bounds Pairs table overflow.", "ASSEMBLE,8", "bounds pairs table overflow");
  return static_cast<int16_t>(t);
}

int16_t ConstantTables::string_constant(PcodeReader& in) {
  // Built aside and compared before it is written, so a repeat never writes past the table.
  uint8_t text[kStringChars + 8] = {};
  int n = 0;
  while (n < kStringChars && !in.at_line_end()) text[n++] = static_cast<uint8_t>(in.get());
  if (n == 0) n = 1;  // a line ending right after the quote still gets a cell: the empty text
  text[n - 1] = 0;    // the closing quote
  // Rounds up to whole cells: eleven characters and their terminator make n = 12 and take two
  // cells.
  const int cells = (n + 7) / 8;

  const int t = string_top_;
  // Cells inside earlier strings are tried too, so a text can share a tail that begins on a cell
  // boundary: "abc" is found in the second cell of "12345678abc".
  for (int k = kStringTableBase; k < t; ++k) {
    const uint8_t* cell = at(m_, cell_address(k));
    int i = 0;
    while (cell[i] == text[i] && text[i] != 0) ++i;
    if (cell[i] == text[i]) return static_cast<int16_t>(k);
  }
  string_top_ += cells;
  if (string_top_ > kStringLimit) fatal_stop("String table overflow", "ASSEMBLE,9");
  for (int i = 0; i < cells * 8; ++i)
    store8(m_, static_cast<uint16_t>(cell_address(t) + i), text[i]);
  return static_cast<int16_t>(t);
}

void ConstantTables::constant(PcodeReader& in, int type_character, Instruction& ins) {
  ins.op = Op::ldc;
  switch (type_character) {
    case 'i': {
      ins.p = kTypeInteger;
      int32_t v = 0;
      in.scan_long(v);
      // -32768 itself goes to the table, as does 32768.
      if (v > -32768 && v < 32768) {
        ins.q = static_cast<int16_t>(v);
      } else {
        ins.op = Op::lct;
        ins.q = integer(v);
      }
      break;
    }
    case 'r': {
      ins.op = Op::lct;
      ins.p = kTypeReal;
      double d = 0;
      in.scan_double(d);
      ins.q = real(d);
      break;
    }
    case '(':
      ins.op = Op::lct;
      ins.p = kTypeSet;
      ins.q = set(in);
      break;
    case 'b': {
      ins.p = kTypeBoolean;
      int v = 0;
      in.scan_int(v);
      ins.q = static_cast<int16_t>(v);
      break;
    }
    case 'c': {
      ins.p = kTypeChar;
      for (;;) {
        // Tested before each read, so the search for $ stays on this line.
        if (in.at_line_end()) fatal_stop("Character constant without $.", "ASSEMBLE,5");
        if (in.get() == '$') break;
      }
      unsigned v = 0;
      in.scan_hex(v);
      const unsigned q = v & 0xffff;
      if (q > 0xff) {
        // The number goes to standard output at once, ahead of the fixed message; the reason
        // repeats it for standard error.
        std::printf("\nIllegal $%x", q);
        char reason[48];
        std::snprintf(reason, sizeof reason, "character constant $%x is above $ff", q);
        fatal_stop(" character.", "ASSEMBLE,5", reason);
      }
      ins.q = static_cast<int16_t>(q);
      break;
    }
    case 'n':
      ins.p = kTypeOther;
      ins.q = 0;
      break;
    default: break;  // any other type character: ldc with p = 0, q = 0
  }
}

}  // namespace zuvu
