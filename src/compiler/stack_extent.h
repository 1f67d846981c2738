// How deep a routine's code fills the evaluation stack, found by a walk over its instructions
// that takes each one's change of sp from the machine's opcode table.
#pragma once

#include <cstddef>
#include <vector>

#include "compiler/code.h"

namespace zuvu::pc {

// The change of sp that entry `e` (an instruction) makes on the way to the next one, and in
// `taken` the change when it goes to its label instead.
int stack_change(const Entry& e, int* taken = nullptr);

// The most cells the evaluation stack holds above the frame in the code from entry `from` to
// the end: straight lines, with the depth carried along every jump to its label. A label that
// only a later jump reaches starts a statement, where the stack is empty.
int stack_extent(const std::vector<Entry>& entries, size_t from);

}  // namespace zuvu::pc
