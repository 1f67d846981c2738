// The Pascal source file that the debug symbols name, when it is found and is the text that was
// compiled: the source window then shows every line of it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "symbols/symbols.h"

namespace zuvu {

struct SourceFile {
  bool loaded = false;
  std::string bytes;
  std::vector<size_t> starts;  // where each line begins; line k (1-based) at starts[k - 1]
  int lines() const { return static_cast<int>(starts.size()); }
};

SourceFile& source_file();

// Looks for the source beside the p-code file (named as given to the compiler, then by its
// last name part) and at its recorded absolute path; takes the first regular file whose
// checksum is the recorded one. False, with nothing loaded, when there is none.
bool load_source_file(const Symbols& s, const char* pcode_name);
// Line k's text without its line end; empty outside the file.
std::string_view source_line_text(int line);

// Whether the bytes read as UTF-8: no overlong forms, surrogates, values past U+10FFFF or
// sequences cut off.
bool valid_utf8(std::string_view bytes);
// The columns a code point takes on a terminal: 2 for East Asian wide and full-width ones,
// 0 for those that must not reach the screen as they are (controls, combining and
// zero-width marks, direction controls), else 1.
int code_point_columns(char32_t c);

}  // namespace zuvu
