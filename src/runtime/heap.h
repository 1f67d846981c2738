// The heap: cells np..1280, handed out downward from np; freed blocks on a first-fit list whose
// head is word 0 of cell 2004 (in each block: word 0 the next block, word 1 its size in cells).
#pragma once

#include <cstdint>

#include "machine/machine.h"

namespace zuvu {

struct State;

// new: `pointer` is the byte address of the pointer variable's first word (offset made even).
void heap_new(State& st, uint16_t pointer, uint16_t size_bytes);
// dispose: the pointer value (cell, byte offset) and the block's size in cells.
void heap_dispose(State& st, int16_t cell, uint16_t offset, int16_t size_cells);
// vcp: a value parameter's copy of an array whose size is known only at run time. The address
// at byte `holder` (a parameter's cell) is replaced by that of a new block of `size_bytes`,
// which gets the bytes (and, in a checked run, their defined bits) the old address designated.
void heap_copy_in(State& st, uint16_t holder, uint16_t size_bytes);
// mark and release through the mark variable's cell.
void heap_mark(State& st, int16_t cell);
void heap_release(State& st, int16_t cell);

}  // namespace zuvu
