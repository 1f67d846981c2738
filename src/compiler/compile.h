// One compilation: a Pascal source file in, a p-code file (or nothing) out.
#pragma once

#include <string>

namespace zuvu::pc {

struct CompileResult {
  bool ok = false;
  std::string pcode;     // the file's text when ok
  std::string messages;  // diagnostics, formatted
};

// Undefined marks: the code also tells the machine where a variable loses its value (a for
// statement's control variable after the loop, a variant's fields when its tag is stored), for
// a run that checks undefined values; without them the code is as it always was.
struct CompileOptions {
  bool undefined_marks = false;
};

// Compiles `text` as the source named `name` (`absolute` is its absolute path for the symbols,
// or empty to leave it out).
CompileResult compile_text(const std::string& name, const std::string& absolute, std::string text,
                           const CompileOptions& options = {});
// Reads and compiles the source file at `path` (recorded by that name, and by its absolute path
// unless `relative`); a file that cannot be read gets a diagnostic saying why.
CompileResult compile_file(const char* path, bool relative, const CompileOptions& options = {});

}  // namespace zuvu::pc
