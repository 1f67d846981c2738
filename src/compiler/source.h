// A Pascal source held in memory with the start of each line, so that diagnostics and the
// source-line records can quote a line exactly as it stands in the file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zuvu::pc {

struct Source {
  std::string name;  // as given on the command line
  std::string text;
  std::vector<size_t> line_starts;  // byte offset of each line's first byte

  void index_lines();
  int line_count() const { return static_cast<int>(line_starts.size()); }
  // Line n (1-based) without its line end (LF, or CR LF).
  std::string_view line(int n) const;
};

}  // namespace zuvu::pc
