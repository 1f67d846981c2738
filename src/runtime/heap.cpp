#include "runtime/heap.h"

#include <cstdio>

#include "interp/ops.h"
#include "runtime/error_report.h"
#include "runtime/state.h"

namespace zuvu {

namespace {

// A list longer than the store has cells must run in a circle (a block disposed twice links to
// itself); walks stop there, so no program can hang the heap.
constexpr int kMaxListWalk = kStoreCells;

int16_t next_block(const Machine& m, int cell) {
  return W(m, cell, 0);
}

// A block handed out or freed holds no value: its cells are undefined in a checked run.
void cells_undefined(State& st, int cell, int count) {
  if (st.track.active && st.track.check_undefined && count > 0)
    defined_bits::set(st.track.defined, cell_address(cell), count * 8, false);
}

}  // namespace

void heap_new(State& st, uint16_t pointer, uint16_t size_bytes) {
  Machine& m = st.machine;
  const int n = size_bytes / 8 + (size_bytes % 8 != 0 ? 1 : 0);
  const uint16_t rest = static_cast<uint16_t>(pointer + 2);
  st.note_write(pointer, 4);
  if (m.np - n > m.ep) {
    m.np = static_cast<int16_t>(m.np - n);
    cells_undefined(st, m.np, n);
    store16(m, pointer, m.np);
    store16(m, rest, 0);
    return;
  }
  int previous = kFreeListHead;
  int b = next_block(m, previous);
  for (int walked = 0; b > 0 && walked < kMaxListWalk; ++walked) {
    const int s = W(m, b, 1);
    if (s >= n) {
      if (s == n) {
        set_W(m, previous, 0, next_block(m, b));
      } else {
        // The caller gets the lower n cells; the rest stays where b stood in the list.
        const int split = b + n;
        set_W(m, split, 1, s - n);
        set_W(m, split, 0, next_block(m, b));
        set_W(m, previous, 0, split);
      }
      cells_undefined(st, b, n);
      store16(m, pointer, b);
      store16(m, rest, 0);
      return;
    }
    previous = b;
    b = next_block(m, b);
  }
  // A failed new leaves nil, never an address in the space the stack may use.
  store16(m, pointer, 0);
  store16(m, rest, 0);
  runtime_error(st, "New allocation request exceeds heap space.");
}

void heap_copy_in(State& st, uint16_t holder, uint16_t size_bytes) {
  Machine& m = st.machine;
  const uint16_t from = address_at(m.mem, holder);
  heap_new(st, holder, size_bytes);
  if (load16(m, holder) == 0) return;  // reported: the heap is full
  const uint16_t to = cell_address(load16(m, holder));
  if (st.track.active) {
    if (st.track.observer_count != 0) st.track.notify(to, size_bytes);
    if (st.track.check_undefined) defined_bits::copy(st.track.defined, to, from, size_bytes);
  }
  ops::move_bytes(m.mem, to, from, size_bytes);
}

void heap_dispose(State& st, int16_t cell, uint16_t offset, int16_t size_cells) {
  Machine& m = st.machine;
  const int16_t b = static_cast<int16_t>(cell + offset / 8);
  if (b < m.np || b > kFreeListHead - size_cells) {
    std::printf("\nDisposal of out-of-range pointer: %d", b);
    runtime_error(st, "Error in Dispose().");
    return;
  }
  cells_undefined(st, b, size_cells);
  set_W(m, b, 0, next_block(m, kFreeListHead));
  set_W(m, b, 1, size_cells);
  set_W(m, kFreeListHead, 0, b);
}

void heap_mark(State& st, int16_t cell) {
  Machine& m = st.machine;
  st.note_write(cell_address(cell), 4);
  set_W(m, cell, 0, m.np);
  set_W(m, cell, 1, 0);
}

void heap_release(State& st, int16_t cell) {
  Machine& m = st.machine;
  const int16_t a = W(m, cell, 0);
  const int limit = a + static_cast<uint16_t>(W(m, cell, 1)) / 8;
  // Every free block below the limit goes, not only the leading run: a block left behind would
  // lie in the space the stack may use, and a later new could hand it out.
  int previous = kFreeListHead;
  int b = next_block(m, previous);
  for (int walked = 0; b > 0 && walked < kMaxListWalk; ++walked) {
    const int16_t after = next_block(m, b);
    if (b < limit)
      set_W(m, previous, 0, after);
    else
      previous = b;
    b = after;
  }
  // Every cell between the heap's top and the mark is freed.
  if (a > m.np) cells_undefined(st, m.np, a - m.np);
  m.np = a;
}

}  // namespace zuvu
