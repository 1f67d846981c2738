// Tracking of the writes to the store: the hook that undefined-value checking, data watch points
// and a run record hang on.
//
// The execution loop has tracked sets of handlers, chosen when the loop starts (a template over
// the mode: the untracked loop has no test for it anywhere): one that notes writes, and one that
// also keeps the defined bits. They run while `Tracking::wanted()` holds: while undefined values
// are checked or a write observer is registered. In the tracked loop, and in the run-time services
// whenever `active` is set, every write to the store goes through `State::note_write(at, length)`
// *before* the bytes change:
//
// - the store families (str, sro, sto, in fused sequences too), mov and pmv (the whole
//   destination, then the source's defined bits are copied over it), the services that write
//   variables: reads, get's file buffer, new (the pointer), mark, external procedures' results;
// - a call notes its frame's mark and parameter cells as one write (mp .. sp at cup); stack
//   temporaries above a frame are not noted one by one (they never outlive their statement).
//
// An observer sees every noted write with the bytes still as they were, so a run record can
// keep the old bytes and a watch point can compare ranges; it must not write the store, and it
// stops nothing by itself (a watch point asks the debug engine to stop at the next line). An
// observer added while the untracked loop runs takes effect at the next source-line mark: the
// loop leaves there and starts again in the other mode.
//
// The defined bits: one bit per byte of the 64 KiB memory, packed (bit at & 7 of byte at >> 3),
// kept inverted (a set bit marks a byte without a value).
// A noted write sets them; a call clears its function result's cell and entry the callee's
// locals, new the new block, dispose and release the freed cells, get at the end of a binary
// file its buffer; udf (a range at an address popped), udo and udl (a word), which zuvu-pc
// --undefined emits, what they name. A load of a scalar whose bits are not all set, and a
// function's return of a result never assigned, is the run-time error "Undefined value.".
#pragma once

#include <cstdint>
#include <cstring>

#include "machine/machine.h"

namespace zuvu {

// Called before a noted write of `length` bytes at byte address `at` (wrapping at 64 KiB).
using WriteObserver = void (*)(void* data, uint16_t at, int length);

constexpr int kMaxWriteObservers = 4;
constexpr int kDefinedBytes = kMemoryBytes / 8;
static_assert(kDefinedRegion >= kDefinedBytes + 8 && kDefinedRegion % 4096 == 0);

struct Tracking {
  bool check_undefined = false;  // defined bits kept and loads checked (the /u option)
  bool active = false;           // the tracked loop runs: services note their writes
  bool bits_ready = false;       // the bits describe this run's memory
  struct Observer {
    WriteObserver call;
    void* data;
  } observers[kMaxWriteObservers] = {};
  int observer_count = 0;
  int undefined_at = -1;  // the byte address of the last undefined load reported
  // One bit per byte, inverted, at the memory's kDefinedOffset once checking begins; the
  // region's extra bytes (all undefined) let a check read two bytes, and eight cells' bits be
  // written at once, at any index.
  uint8_t* defined = nullptr;

  bool wanted() const { return check_undefined || observer_count > 0; }

  // Registers an observer; false when all slots are taken.
  bool add_observer(WriteObserver call, void* data);
  void remove_observer(WriteObserver call, void* data);
  void notify(uint16_t at, int length) const;

  // Everything off and forgotten, as before a first run (check_undefined too).
  void reset();
};

namespace defined_bits {

// The bits are kept inverted: a set bit marks a byte that holds no value, so that a check is
// one test of the bits with a mask (none set) and a store's mark one and with its inverse.

// Whether the `w` bytes (1..8) at `at` are all defined. Words (w 2) lie at even addresses, so
// theirs are two bits of one byte, as a byte's one bit.
inline bool all(const uint8_t* bits, uint16_t at, int w) {
  if (w <= 2 && (w == 1 || (at & 1) == 0)) {
    unsigned mask = ((1u << w) - 1) << (at & 7);
    return (bits[at >> 3] & mask) == 0;
  }
  if (at > kMemoryBytes - 8) [[unlikely]] {
    for (int i = 0; i < w; ++i) {
      uint16_t b = static_cast<uint16_t>(at + i);
      if (bits[b >> 3] >> (b & 7) & 1) return false;
    }
    return true;
  }
  uint16_t word;
  std::memcpy(&word, bits + (at >> 3), 2);
  unsigned mask = ((1u << w) - 1) << (at & 7);
  return (word & mask) == 0;
}

// Whether the bytes whose bits `mask` names, counted from bit 0 of byte at >> 3 and on into the
// byte after it, are all defined: the check of a load whose mask was worked out when it was
// decoded. A mask that runs past the last byte of bits reads the byte after them, which stays
// undefined (writes wrap at 64 KiB): a load that wraps fails here, and all() decides. It takes the
// memory's base, so that the bits' fixed offset goes into the load's address.
inline bool within(const uint8_t* mem, uint16_t at, int16_t mask) {
  uint16_t word;
  std::memcpy(&word, mem + kDefinedOffset + (at >> 3), 2);
  return (word & mask) == 0;
}

// all(), out of line: the second look of a load that within() did not pass, kept out of the
// execution loop, whose hot registers a copy at every load would crowd.
bool all_of(const uint8_t* bits, uint16_t at, int w);

// Whether the bytes whose bits `mask` names in byte `index` of the bits are all defined: a
// global's load (its address fixed, both worked out when it was decoded).
inline bool in_byte(const uint8_t* mem, uint16_t index, uint8_t mask) {
  return (mem[kDefinedOffset + size_t{index}] & mask) == 0;
}

// Makes the `length` bytes at `at` defined (or not), wrapping at 64 KiB.
void set(uint8_t* bits, uint16_t at, int length, bool value);

// Makes the bytes defined whose bits `mask` names as within() reads them: a direct store's.
inline void mark_within(uint8_t* mem, uint16_t at, int16_t mask, int w) {
  // A byte's bit, or a word's two at its even address: one byte, at any address.
  if (w <= 2) {
    uint8_t* bits = mem + kDefinedOffset + (at >> 3);
    *bits = static_cast<uint8_t>(*bits & ~mask);
    return;
  }
  if (at > kMemoryBytes - 8) [[unlikely]] {
    set(mem + kDefinedOffset, at, w, true);
    return;
  }
  uint8_t* bits = mem + kDefinedOffset + (at >> 3);
  uint16_t word;
  std::memcpy(&word, bits, 2);
  word = static_cast<uint16_t>(word & ~mask);
  std::memcpy(bits, &word, 2);
}

// Makes defined what in_byte() reads: a global's store; one at the byte past the bits is one
// whose bits lie in two bytes (interp/decode.cpp), made defined bit by bit. A byte's or a
// word's (at an even address) never do, so their stores have no test for it.
inline void mark_in_byte(uint8_t* mem, uint16_t index, uint8_t mask, uint16_t at, int w) {
  if (w > 2 && index == kDefinedBytes) [[unlikely]] {
    set(mem + kDefinedOffset, at, w, true);
    return;
  }
  size_t i = kDefinedOffset + size_t{index};
  mem[i] = static_cast<uint8_t>(mem[i] & ~mask);
}

// The bits of the eight cells from `first` as one 64-bit store (the byte of cell first + i is
// byte i of `cells`, set where the cell's bytes are defined): a frame's few cells, where the caller
// has made sure that all eight lie below the heap and within the bits. A byte loop becomes one
// store, which the loads of the bits that follow soon wait for.
inline void put_cells(uint8_t* mem, int first, uint64_t cells) {
  uint64_t kept = ~cells;
  std::memcpy(mem + kDefinedOffset + first, &kept, 8);
}
// The same for a call's new frame with `count` (0..3) parameter cells from cell `mp`: the mark's
// and the parameters' cells defined, the result's and the cells above not.
inline void put_called_frame(uint8_t* mem, int mp, int count) {
  static constexpr uint64_t kFrames[4] = {~(~uint64_t{0} >> 32 << 8), ~(~uint64_t{0} >> 24 << 8),
                                          ~(~uint64_t{0} >> 16 << 8), ~(~uint64_t{0} >> 8 << 8)};
  std::memcpy(mem + kDefinedOffset + mp, &kFrames[count], 8);
}

// A call's frame from cell `mp` to `sp` (its mark and parameters defined, its result cell not)
// and an entry's locals from cell `first` to `sp` (undefined), where put_cells cannot do them.
void frame_called(uint8_t* bits, int mp, int sp);
void frame_entered(uint8_t* bits, int mp, int first, int sp);

// Makes the `w` bytes (1..8) at `at` defined: a store.
inline void mark(uint8_t* bits, uint16_t at, int w) {
  if (w <= 2 && (w == 1 || (at & 1) == 0)) {
    bits[at >> 3] = static_cast<uint8_t>(bits[at >> 3] & ~(((1u << w) - 1) << (at & 7)));
    return;
  }
  if (at > kMemoryBytes - 8) [[unlikely]] {
    set(bits, at, w, true);
    return;
  }
  uint16_t word;
  std::memcpy(&word, bits + (at >> 3), 2);
  word = static_cast<uint16_t>(word & ~(((1u << w) - 1) << (at & 7)));
  std::memcpy(bits + (at >> 3), &word, 2);
}

// The bits of n bytes (1..56) at `src` put at `dst`, where moves_apart() holds: one unaligned
// word read, shifted down and put into the destination's word. The region's spare bytes take
// the words read past the last byte of the bits. Inline for mov's handler in the checked loop.
inline void copy_apart(uint8_t* bits, uint16_t dst, uint16_t src, int n) {
  uint64_t from, to;
  std::memcpy(&from, bits + (src >> 3), 8);
  std::memcpy(&to, bits + (dst >> 3), 8);
  uint64_t field = ~uint64_t{0} >> (64 - n);
  to = (to & ~(field << (dst & 7))) | ((from >> (src & 7) & field) << (dst & 7));
  std::memcpy(bits + (dst >> 3), &to, 8);
}

// The bits of n bytes follow a byte move from `src` to `dst`, in the move's order (byte n - 1
// first), so that overlapping moves leave bits and bytes alike. Out of line: inlined into the
// execution loop it cost the loop's hot handlers registers.
void copy(uint8_t* bits, uint16_t dst, uint16_t src, int n);

// How many of the n bytes at `at` are defined.
int count(const uint8_t* bits, uint16_t at, int n);

}  // namespace defined_bits

}  // namespace zuvu
