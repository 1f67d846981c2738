// The mode of a file that ISO's operations need, checked for compiled code (mck): a file is
// read (get, read, readln) only while it is inspected (reset) and not at its end; written
// (put, write, writeln, page) only while it is generated (rewritten); asked for eof or eoln
// only once it is one or the other, eoln not at its end.
#pragma once

#include <cstdint>

#include "machine/stdprocs.h"

namespace zuvu {

struct State;

// mck: the use (a FileUse) of the file with key `key`; other uses check nothing.
void check_file_use(State& st, int use, uint16_t key);

}  // namespace zuvu
