// Text and binary file operations behind the standard procedures. Each takes the file key; an
// address operand is the byte address already computed from (cell, offset).
#pragma once

#include <cstdint>

#include "machine/machine.h"

namespace zuvu {

struct State;

void file_get(State& st, uint16_t key);
void file_put(State& st, uint16_t key);
void file_readln(State& st, uint16_t key);
void file_writeln(State& st, uint16_t key);
void write_string(State& st, uint16_t key, uint16_t text, int width, int length);
bool file_eoln(State& st, uint16_t key);
void write_integer(State& st, uint16_t key, int value, int width);
void write_real(State& st, uint16_t key, double value, int width, int precision);
// wrx: fixed-point notation with `digits` after the point; wre: ISO's floating-point form in
// `width` columns (see real_forms.h); wrb: true or false, as a string of its length is written.
void write_fixed_real(State& st, uint16_t key, double value, int width, int digits);
void write_float_real(State& st, uint16_t key, double value, int width);
void write_boolean(State& st, uint16_t key, bool value, int width);
void write_char(State& st, uint16_t key, int c, int width);
// The integer goes to the word at `word` (offset already rounded to even); the real to `var`.
void read_integer(State& st, uint16_t key, uint16_t word);
void read_real(State& st, uint16_t key, uint16_t var);
// rde: the same, but an exponent letter without digits after it makes the text no number.
void read_iso_real(State& st, uint16_t key, uint16_t var);
void read_iso_integer(State& st, uint16_t key, uint16_t word);
void read_char(State& st, uint16_t key, uint16_t var);
// ugt: the character a look took into a text file's buffer (from Input's stream) goes back to
// the stream and the buffer holds nothing, so the next read starts from that character as it
// would have without the look. A line end goes back as the line end; the end of the file as
// nothing.
void give_back_lookahead(State& st, uint16_t key);
void file_rewind(State& st, uint16_t key);
bool file_eof(State& st, uint16_t key);
// eof and eoln of compiled code (eog, elm): a file being generated (rewritten and not reset
// since, and Output) is at its end, and eoln of one is an error (of Output, as eln reports it).
bool file_eof_iso(State& st, uint16_t key);
bool file_eoln_iso(State& st, uint16_t key);
void write_element(State& st, uint16_t key, uint16_t var);
void read_element(State& st, uint16_t key, uint16_t var);
void file_page(State& st, uint16_t key);
void file_flush(State& st, uint16_t key);
bool file_error(State& st, uint16_t key);

}  // namespace zuvu
