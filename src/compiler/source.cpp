#include "compiler/source.h"

namespace zuvu::pc {

void Source::index_lines() {
  line_starts.clear();
  // A UTF-8 byte order mark is no part of the first line (the lexer skips it too).
  line_starts.push_back(text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0);
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && i + 1 < text.size()) line_starts.push_back(i + 1);
  }
}

std::string_view Source::line(int n) const {
  if (n < 1 || n > line_count()) return {};
  size_t start = line_starts[n - 1];
  size_t end = text.find('\n', start);
  if (end == std::string::npos) end = text.size();
  if (end > start && text[end - 1] == '\r') --end;
  return std::string_view(text).substr(start, end - start);
}

}  // namespace zuvu::pc
