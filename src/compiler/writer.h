// Writes the compiled program as a p-code file: the symbol header, the program's section with
// its debug symbols, and the start-up section.
#pragma once

#include <string>

#include "compiler/diagnostics.h"
#include "compiler/parser.h"
#include "compiler/source.h"

namespace zuvu::pc {

// Checks every machine limit (reported as errors) and returns the file's text.
std::string write_pcode(const Source& source, const std::string& absolute, Program& program,
                        Diagnostics& diags);

}  // namespace zuvu::pc
