// Placeholder files table: lands with the run-time services.
#include "runtime/files.h"

#include <cstdio>

namespace zuvu {

void define_standard_files(Machine&) {}
void open_file(Machine&, uint16_t, int, int, int, int) {}
void close_file(Machine&, uint16_t) {}
int file_descriptor(Machine&, uint16_t) { return -1; }
uint16_t file_name_text(Machine&, uint16_t) { return kEmptyText; }
void flush_all_files() { std::fflush(stdout); }
void close_all_files() { std::fflush(stdout); }

}  // namespace zuvu
