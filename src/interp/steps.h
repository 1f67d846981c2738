// The work of the instructions, as inline functions over the memory and the loop's registers,
// so that the execution loop reads as a table of handlers.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

#include "interp/ops.h"
#include "machine/machine.h"

namespace zuvu::steps {

using namespace ops;

inline bool divide_faults(int left, int right) {
  return right == 0 || (left == -32768 && right == -1);
}

// The static-link walk: level 0 is mp without reading the store.
inline int16_t outer(const uint8_t* mem, int16_t mp, int level) {
  int16_t x = mp;
  for (int i = 0; i < level; ++i) x = load16(mem, cell_address(x + 1));
  return x;
}

enum Relation { kEqu, kNeq, kGeq, kGrt, kLeq, kLes };

template <Relation R, typename T>
inline bool holds(T left, T right) {
  switch (R) {
    case kEqu: return left == right;
    case kNeq: return left != right;
    case kGeq: return left >= right;
    case kGrt: return left > right;
    case kLeq: return left <= right;
    case kLes: return left < right;
  }
  return false;
}

// The messages of comparisons that have no meaning for a type; nullptr where it has one.
template <Relation R>
constexpr const char* compare_error(int p) {
  switch (R) {
    case kGeq:
      return p == kTypeAddress || p == kTypeBoolean ? "Pointer or Boolean comparison error: >="
                                                    : nullptr;
    case kGrt:
      return p == kTypeAddress || p == kTypeSet || p == kTypeBoolean
                 ? "Pointer, set, or Boolean comparison error: >"
                 : nullptr;
    case kLeq: return p == kTypeAddress ? "Pointer comparison error: <= ." : nullptr;
    case kLes:
      return p == kTypeAddress || p == kTypeSet || p == kTypeBoolean
                 ? "Pointer, set, or logical comparison error: <"
                 : nullptr;
    default: return nullptr;
  }
}

// One typed comparison after the pop: left in the top at `l`, right in the cell above at `r`.
// Writes B0 of the top, or returns the error message and writes nothing.
template <Relation R>
inline const char* compare(uint8_t* mem, uint16_t l, uint16_t r, int p, int q) {
  if (const char* error = compare_error<R>(p)) return error;
  bool result;
  switch (p) {
    case kTypeMulti:
      result = holds<R>(compare_bytes(mem, address_at(mem, l), address_at(mem, r), q), 0);
      break;
    case kTypeAddress: {  // only equality is left here
      uint32_t a, b;
      std::memcpy(&a, mem + l, 4);
      std::memcpy(&b, mem + r, 4);
      result = holds<R>(a, b);
      break;
    }
    case kTypeReal: result = holds<R>(load_real(mem, l), load_real(mem, r)); break;
    case kTypeSet: {
      uint64_t a = load64(mem, l), b = load64(mem, r);
      if (R == kGeq) {
        result = (b & ~a) == 0;
      } else if (R == kLeq) {
        result = (a & ~b) == 0;
      } else {
        result = holds<R>(a, b);
      }
      break;
    }
    case kTypeBoolean: {
      // Byte rules that are equality, inequality and implication on 0 and 1.
      uint8_t a = mem[l], b = mem[r];
      if (R == kEqu) {
        mem[l] = b != 0 ? a : a == 0;
      } else if (R == kNeq) {
        mem[l] = b != 0 ? a == 0 : a;
      } else {
        mem[l] = a == 0 ? 1 : b;
      }
      return nullptr;
    }
    case kTypeChar: result = holds<R>(mem[l], mem[r]); break;
    case kTypeInteger: result = holds<R>(load16(mem, l), load16(mem, r)); break;
    default: return nullptr;  // only the pop
  }
  mem[l] = result;
  return nullptr;
}

// ---- Loads and stores of a W-byte value (2 integer, 4 address, 8 real or set, 1 byte).
template <int W>
inline void push(uint8_t* mem, int16_t& sp, uint16_t from) {
  ++sp;
  copy<W>(mem, cell_address(sp), from);
}
template <int W>
inline void pop(uint8_t* mem, int16_t& sp, uint16_t to) {
  copy<W>(mem, to, cell_address(sp));
  --sp;
}
// A value's byte address in the frame at `level`, `offset` bytes in.
inline uint16_t in_frame(const uint8_t* mem, int16_t mp, int level, int offset) {
  return static_cast<uint16_t>(cell_address(outer(mem, mp, level)) + offset);
}
inline uint16_t in_frame0(int16_t mp, int offset) {
  return static_cast<uint16_t>(cell_address(mp) + offset);
}
// Through an address: word-sized kinds round the byte offset down to even.
template <int W>
inline uint16_t through(const uint8_t* mem, uint16_t at, int extra) {
  if (W == 1) return static_cast<uint16_t>(address_at(mem, at) + extra);
  return even_address_at(mem, at, extra);
}
template <int W>
inline void store_indirect(uint8_t* mem, int16_t& sp) {
  copy<W>(mem, through<W>(mem, cell_address(sp - 1), 0), cell_address(sp));
  sp = static_cast<int16_t>(sp - 2);
}
template <int W>
inline void load_indirect(uint8_t* mem, int16_t sp, int q) {
  copy<W>(mem, cell_address(sp), through<W>(mem, cell_address(sp), q));
}
// Word `w` of the top plus `delta`.
inline void adjust(uint8_t* mem, int16_t sp, int w, int delta) {
  uint16_t a = static_cast<uint16_t>(cell_address(sp) + 2 * w);
  store16(mem, a, load16(mem, a) + delta);
}
inline void push_word(uint8_t* mem, int16_t& sp, int v) {
  ++sp;
  store16(mem, cell_address(sp), v);
}
inline void push_address(uint8_t* mem, int16_t& sp, int c, int offset) {
  ++sp;
  store16(mem, cell_address(sp), c);
  store16(mem, static_cast<uint16_t>(cell_address(sp) + 2), offset);
}

// ---- Arithmetic: the pop first, then the result replaces the left operand in the top.
inline constexpr auto kPlus = [](auto a, auto b) { return a + b; };
inline constexpr auto kMinus = [](auto a, auto b) { return a - b; };
inline constexpr auto kTimes = [](auto a, auto b) { return a * b; };
inline constexpr auto kQuotient = [](auto a, auto b) { return a / b; };
inline constexpr auto kRemainder = [](int a, int b) { return a % b; };
template <typename F>
inline void integer_binary(uint8_t* mem, int16_t& sp, F f) {
  --sp;
  uint16_t l = cell_address(sp);
  store16(mem, l, f(load16(mem, l), load16(mem, static_cast<uint16_t>(l + 8))));
}
template <typename F>
inline void real_binary(uint8_t* mem, int16_t& sp, F f) {
  --sp;
  uint16_t l = cell_address(sp);
  store_real(mem, l, f(load_real(mem, l), load_real(mem, static_cast<uint16_t>(l + 8))));
}
template <typename F>
inline void integer_unary(uint8_t* mem, int16_t sp, F f) {
  store16(mem, cell_address(sp), f(load16(mem, cell_address(sp))));
}
template <typename F>
inline void real_unary(uint8_t* mem, int16_t sp, F f) {
  store_real(mem, cell_address(sp), f(load_real(mem, cell_address(sp))));
}
// div and mod: the right operand in the cell above the top (after the pop).
inline bool divide_faults_at(const uint8_t* mem, int16_t sp) {
  return divide_faults(load16(mem, cell_address(sp - 1)), load16(mem, cell_address(sp)));
}
template <typename F>
inline void set_binary(uint8_t* mem, int16_t& sp, F f) {
  --sp;
  uint16_t l = cell_address(sp);
  store64(mem, l, f(load64(mem, l), load64(mem, static_cast<uint16_t>(l + 8))));
}

// ---- Logic on booleans (byte 0) and words.
inline void boolean_xor(uint8_t* mem, int16_t& sp) {
  --sp;
  if (mem[static_cast<uint16_t>(cell_address(sp) + 8)] != 0)
    mem[cell_address(sp)] = mem[cell_address(sp)] == 0;
}

// ---- Comparisons: integers directly; every other type code through `compare`.
template <Relation R>
inline void compare_integers(uint8_t* mem, int16_t& sp) {
  --sp;
  uint16_t l = cell_address(sp);
  mem[l] = holds<R>(load16(mem, l), load16(mem, static_cast<uint16_t>(l + 8)));
}
template <Relation R>
inline void compare_chars(uint8_t* mem, int16_t& sp) {
  --sp;
  uint16_t l = cell_address(sp);
  mem[l] = holds<R>(mem[l], mem[static_cast<uint16_t>(l + 8)]);
}
// Equality and inequality of two addresses, both words.
template <Relation R>
inline void compare_addresses(uint8_t* mem, int16_t& sp) {
  --sp;
  uint16_t l = cell_address(sp);
  uint32_t a, b;
  std::memcpy(&a, mem + l, 4);
  std::memcpy(&b, mem + static_cast<uint16_t>(l + 8), 4);
  mem[l] = holds<R>(a, b);
}
template <Relation R>
inline const char* compare_typed(uint8_t* mem, int16_t& sp, int p, int q) {
  --sp;
  return compare<R>(mem, cell_address(sp), static_cast<uint16_t>(cell_address(sp) + 8), p, q);
}

// Pops the condition of fjp: true when it falls through.
inline bool pop_condition(uint8_t* mem, int16_t& sp) {
  --sp;
  return mem[static_cast<uint16_t>(cell_address(sp) + 8)] != 0;
}
// ldoi or lodi, ldci, an integer comparison and fjp's pop: true when fjp falls through.
template <Relation R>
inline bool test_word(uint8_t* mem, int16_t& sp, uint16_t from, int constant) {
  push<2>(mem, sp, from);
  push_word(mem, sp, constant);
  compare_integers<R>(mem, sp);
  return pop_condition(mem, sp);
}
template <Relation R>
inline bool test_integers(uint8_t* mem, int16_t& sp) {
  compare_integers<R>(mem, sp);
  return pop_condition(mem, sp);
}

// ---- Range checks: the value stays; the bounds are at byte addresses `low` and `high`.
inline bool integer_in(const uint8_t* mem, int16_t sp, uint16_t low, uint16_t high) {
  int v = load16(mem, cell_address(sp));
  return v >= load16(mem, low) && v <= load16(mem, high);
}
inline bool char_in(const uint8_t* mem, int16_t sp, uint16_t low, uint16_t high) {
  int v = mem[cell_address(sp)];
  return v >= mem[low] && v <= mem[high];
}
inline bool pointer_in(const uint8_t* mem, int16_t sp) {
  int c = load16(mem, cell_address(sp));
  unsigned o = static_cast<uint16_t>(load16(mem, static_cast<uint16_t>(cell_address(sp) + 2)));
  return static_cast<uint16_t>(c + (o >> 3)) <= 32767 && !(c == 0 && o == 0);
}

// ---- Calls and returns.
inline void mark(uint8_t* mem, int16_t& sp, int16_t mp, int16_t ep, int level) {
  store16(mem, cell_address(sp + 2), outer(mem, mp, level));
  store16(mem, cell_address(sp + 3), mp);
  store16(mem, cell_address(sp + 4), ep);
  sp = static_cast<int16_t>(sp + 5);
}
// Leaves the frame; returns the return address. A procedure leaves nothing on the stack.
inline int16_t leave_frame(const uint8_t* mem, int16_t& sp, int16_t& mp, int16_t& ep,
                           bool procedure) {
  int16_t back = load16(mem, cell_address(mp + 4));
  sp = procedure ? static_cast<int16_t>(mp - 1) : mp;
  ep = load16(mem, cell_address(mp + 3));
  mp = load16(mem, cell_address(mp + 2));
  return back;
}

// ---- Arrays.
inline void index_address(uint8_t* mem, int16_t& sp, int size) {
  int index = load16(mem, cell_address(sp));
  --sp;
  uint16_t a = static_cast<uint16_t>(cell_address(sp) + 2);
  store16(mem, a,
          static_cast<int>(static_cast<unsigned>(load16(mem, a)) +
                           static_cast<unsigned>(index) * static_cast<unsigned>(size)));
}
// The descriptor at `descriptor_cell` cells into the frame at `level`: array address, lower
// bound (cell 1) and element size (cell 3).
inline void index_by_descriptor(uint8_t* mem, int16_t sp, int16_t mp, int level,
                                int descriptor_cell) {
  uint16_t d = cell_address(outer(mem, mp, level) + descriptor_cell);
  uint16_t top = cell_address(sp);
  unsigned index = static_cast<unsigned>(load16(mem, top));
  unsigned low = static_cast<unsigned>(load16(mem, static_cast<uint16_t>(d + 8)));
  unsigned size = static_cast<unsigned>(load16(mem, static_cast<uint16_t>(d + 24)));
  unsigned base = static_cast<unsigned>(load16(mem, static_cast<uint16_t>(d + 2)));
  store16(mem, static_cast<uint16_t>(top + 2), static_cast<int>((index - low) * size + base));
  store16(mem, top, load16(mem, d));
}
inline void membership(uint8_t* mem, int16_t& sp) {
  --sp;
  uint16_t top = cell_address(sp);
  mem[top] = (load64(mem, static_cast<uint16_t>(top + 8)) & singleton(load16(mem, top))) != 0;
}
inline void set_range(uint8_t* mem, int16_t& sp) {
  int hi = load16(mem, cell_address(sp));
  --sp;
  store64(mem, cell_address(sp), range(load16(mem, cell_address(sp)), hi));
}

}  // namespace zuvu::steps
