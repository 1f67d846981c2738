// zuvu prog.pas: a Pascal source named instead of a p-code file is compiled first by zuvu-pc,
// into memory.
#pragma once

#include <cstdio>

namespace zuvu {

// The index of the first argument that names a Pascal source (it ends in ".pas", any letter
// case, and is no option), or -1 when there is none.
int pascal_source_argument(int argc, char** argv);

// Compiles the source with the zuvu-pc installed beside this executable, run as a program of
// its own (the interpreter does not carry the compiler), and returns a stream that reads the
// p-code, held in memory only (nothing is written beside the source or in a temporary folder).
// Null after the diagnostics on standard error (zuvu-pc's own, or why it could not run) when
// the program has errors or cannot be compiled; warnings go there too when it compiles.
// `undefined_marks`: for a run that checks undefined values.
std::FILE* compile_in_memory(const char* source, bool undefined_marks);

}  // namespace zuvu
