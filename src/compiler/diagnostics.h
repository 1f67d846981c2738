// Compiler messages in the form C and Pascal compilers use: "file:line:column: error: text",
// then the source line and a caret under the column.
#pragma once

#include <string>
#include <vector>

#include "compiler/source.h"

namespace zuvu::pc {

struct Position {
  int line = 0;    // 1-based; 0 for "no position" (file-level messages)
  int column = 0;  // 1-based, in bytes
};

struct Diagnostic {
  bool error = true;
  Position at;
  std::string message;
};

class Diagnostics {
 public:
  explicit Diagnostics(const Source& source) : source_(source) {}
  void error(Position at, std::string message);
  void warning(Position at, std::string message);
  int errors() const { return errors_; }
  const std::vector<Diagnostic>& all() const { return list_; }
  // The whole report, in order of reporting.
  std::string format() const;
  std::string format(const Diagnostic& d) const;

 private:
  const Source& source_;
  std::vector<Diagnostic> list_;
  int errors_ = 0;
};

// "2,412" for 2412: limits are reported with the figures as people read them.
std::string with_commas(long long n);

}  // namespace zuvu::pc
