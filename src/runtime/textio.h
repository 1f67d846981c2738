// Text and binary file operations behind the standard procedures. Each takes the file key; an
// address operand is the byte address already computed from (cell, offset).
#pragma once

#include <cstdint>

#include "machine/machine.h"

namespace zuvu {

void file_get(Machine& m, uint16_t key);
void file_put(Machine& m, uint16_t key);
void file_readln(Machine& m, uint16_t key);
void file_writeln(Machine& m, uint16_t key);
void write_string(Machine& m, uint16_t key, uint16_t text, int width, int length);
bool file_eoln(Machine& m, uint16_t key);
void write_integer(Machine& m, uint16_t key, int value, int width);
void write_real(Machine& m, uint16_t key, double value, int width, int precision);
void write_char(Machine& m, uint16_t key, int c, int width);
// The integer goes to the word at `word` (offset already rounded to even); the real to `var`.
void read_integer(Machine& m, uint16_t key, uint16_t word);
void read_real(Machine& m, uint16_t key, uint16_t var);
void read_char(Machine& m, uint16_t key, uint16_t var);
void file_rewind(Machine& m, uint16_t key);
bool file_eof(Machine& m, uint16_t key);
void write_element(Machine& m, uint16_t key, uint16_t var);
void read_element(Machine& m, uint16_t key, uint16_t var);
void file_page(Machine& m, uint16_t key);
void file_flush(Machine& m, uint16_t key);
bool file_error(Machine& m, uint16_t key);

}  // namespace zuvu
