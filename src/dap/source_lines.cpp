/*
 * Recovers Pascal source lines from the `rem` records of a loaded p-code program. One pass over
 * the code parses each record's text and fills three tables: line by code address, text by line,
 * and first address by line. The lookups then only read those tables, to find the line at or
 * before an address, pick a line that has a mark, rebuild the source, or check a file against it.
 */
#include "dap/source_lines.h"

#include "machine/opcodes.h"

namespace zuvu::dap {

namespace {

// A line record: optional blanks, the decimal line number, optional blanks, a colon, the text.
bool parse_record(std::string_view rest, int& line, std::string& text) {
  size_t i = 0;
  while (i < rest.size() && (rest[i] == ' ' || rest[i] == '\t')) ++i;
  bool negative = i < rest.size() && rest[i] == '-';
  if (negative || (i < rest.size() && rest[i] == '+')) ++i;
  size_t digits = i;
  long n = 0;
  while (i < rest.size() && rest[i] >= '0' && rest[i] <= '9') {
    // Growth stops once n has seven digits, so a long run such as 99999999 ends at 9999999: no
    // overflow, yet still over the 32767 limit.
    if (n < 1000000) n = n * 10 + (rest[i] - '0');
    ++i;
  }
  if (i == digits || negative || n > 32767) return false;
  while (i < rest.size() && (rest[i] == ' ' || rest[i] == '\t')) ++i;
  if (i >= rest.size() || rest[i] != ':') return false;
  ++i;
  size_t end = rest.find('\n', i);
  text.assign(rest.substr(i, end == std::string_view::npos ? std::string_view::npos : end - i));
  if (!text.empty() && text.back() == '\r') text.pop_back();
  line = static_cast<int>(n);
  return true;
}

}  // namespace

SourceLines read_source_lines(const Machine& m, std::string_view pcode_text) {
  SourceLines s;
  s.line_at.assign(kCodeRecords, -1);
  for (int k = 0; k < m.code_size && k < kCodeRecords; ++k) {
    if (m.code[k].op != Op::rem) continue;
    long position = m.rem_position[k] >= 0 ? m.rem_position[k] : static_cast<long>(m.code[k].q);
    if (position < 0 || static_cast<size_t>(position) >= pcode_text.size()) continue;
    int line = 0;
    std::string text;
    if (!parse_record(pcode_text.substr(static_cast<size_t>(position)), line, text)) continue;
    s.line_at[k] = line;
    // A repeated line number keeps its first text and, as k ascends, its lowest address.
    s.text.emplace(line, std::move(text));
    s.first_mark.emplace(line, k);
  }
  // Records are written "N : text": when every one has the blank after the colon, it is the
  // separator, not the source's.
  bool separated = true;
  // One non-empty text without a leading blank keeps the blanks in all of them, since they may be
  // indentation.
  for (const auto& [line, t] : s.text) separated = separated && (t.empty() || t[0] == ' ');
  if (separated) {
    for (auto& [line, t] : s.text) {
      if (!t.empty()) t.erase(0, 1);
    }
  }
  return s;
}

// Searches downwards from address, itself included, and gives -1 if no mark lies at or above
// floor.
int SourceLines::line_before(int address, int floor) const {
  if (address >= static_cast<int>(line_at.size())) address = static_cast<int>(line_at.size()) - 1;
  for (int k = address; k >= floor && k >= 0; --k) {
    if (line_at[k] >= 0) return line_at[k];
  }
  return -1;
}

int SourceLines::marked_line_from(int line) const {
  auto it = first_mark.lower_bound(line);
  return it == first_mark.end() ? -1 : it->first;
}

std::string SourceLines::as_text() const {
  std::string out;
  int next = 1;
  for (const auto& [line, t] : text) {
    for (; next < line; ++next) out += '\n';
    out += t;
    out += '\n';
    next = line + 1;
  }
  return out;
}

// Compares recorded lines only; differences elsewhere in the file go unnoticed.
bool SourceLines::matches(std::string_view file_text) const {
  if (text.empty()) return false;
  int line = 1;
  size_t at = 0;
  for (const auto& [number, t] : text) {
    while (line < number && at != std::string_view::npos) {
      at = file_text.find('\n', at);
      if (at != std::string_view::npos) ++at;
      ++line;
    }
    if (at == std::string_view::npos || at > file_text.size()) return false;
    size_t end = file_text.find('\n', at);
    std::string_view got =
        file_text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
    if (!got.empty() && got.back() == '\r') got.remove_suffix(1);
    if (got != t) return false;
  }
  return true;
}

}  // namespace zuvu::dap
