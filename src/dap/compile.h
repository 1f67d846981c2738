// Compiling a launch's .pas program with zuvu-pc before it is debugged.
#pragma once

#include <string>

namespace zuvu::dap {

// The compiler: zuvu-pc beside this executable, else the one found on PATH.
std::string compiler_path();

// Compiles `source` into `pcode` (with the undefined marks when asked); false with the
// compiler's diagnostics (or why it could not run) in `diagnostics`.
bool compile_pascal(const std::string& compiler, const std::string& source,
                    const std::string& pcode, bool undefined_marks, std::string& diagnostics);

}  // namespace zuvu::dap
