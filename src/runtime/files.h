// The files table: Pascal file variables bound to open streams.
#pragma once

#include <cstdint>

#include "machine/machine.h"

namespace zuvu {

// Enters Input (key 40) and Output (key 42) for standard input and output.
void define_standard_files(Machine& m);
// opn / opnf: the operands are already off the stack.
void open_file(Machine& m, uint16_t key, int kind, int name_cell, int name_offset,
               int element_size);
// dlt: closes the file and deletes its external file.
void close_file(Machine& m, uint16_t key);
// For external programs: the descriptor of the file's stream (-1 when it has none) and the byte
// address in the memory of its external name text (the empty text when it has none).
int file_descriptor(Machine& m, uint16_t key);
uint16_t file_name_text(Machine& m, uint16_t key);
// Flushes every open Pascal stream (before a child program runs).
void flush_all_files();
// Flushes and closes every open Pascal stream; the files stay. Used when the process ends.
void close_all_files();

}  // namespace zuvu
