// Compiling a launch's .pas program with zuvu-pc before it is debugged.
#pragma once

#include <string>

namespace zuvu::dap {

// The compiler: zuvu-pc beside this executable, else the one found on PATH.
std::string compiler_path();

// Compiles `source` into `pcode`; false with the compiler's diagnostics (or why it could not
// run) in `diagnostics`.
bool compile_pascal(const std::string& compiler, const std::string& source,
                    const std::string& pcode, std::string& diagnostics);

}  // namespace zuvu::dap
