/*
 * Collects compiler messages and turns them into report text. error and warning append to one list
 * in order of arrival, and once it is full the error count alone keeps growing. format() then
 * walks the list and builds each message with format(d), which reads the quoted line from the
 * source the object refers to, so that source must outlive it.
 */
#include "compiler/diagnostics.h"

namespace zuvu::pc {

namespace {
constexpr int kMaxReported = 50;  // after that many errors the rest would be noise
constexpr size_t kQuoteWidth = 200;
}  // namespace

void Diagnostics::error(Position at, std::string message) {
  ++errors_;
  if (static_cast<int>(list_.size()) < kMaxReported) {
    list_.push_back({true, at, std::move(message)});
  }
}

void Diagnostics::warning(Position at, std::string message) {
  if (static_cast<int>(list_.size()) < kMaxReported) {
    list_.push_back({false, at, std::move(message)});
  }
}

std::string Diagnostics::format(const Diagnostic& d) const {
  std::string out = source_.name;
  if (d.at.line > 0) out += ":" + std::to_string(d.at.line) + ":" + std::to_string(d.at.column);
  out += d.error ? ": error: " : ": warning: ";
  out += d.message;
  out += '\n';
  if (d.at.line > 0) {
    std::string_view line = source_.line(d.at.line);
    // Quote around the column only, so a 10 MB line does not become a 10 MB message.
    size_t col = d.at.column > 0 ? static_cast<size_t>(d.at.column - 1) : 0;
    // The window starts half a width before the column: column 500 gives col 499 and from 399,
    // which puts the caret 100 characters in.
    size_t from = col > kQuoteWidth / 2 ? col - kQuoteWidth / 2 : 0;
    std::string_view part = line.substr(std::min(from, line.size()), kQuoteWidth);
    std::string quoted, caret;
    for (size_t i = 0; i < part.size(); ++i) {
      unsigned char c = static_cast<unsigned char>(part[i]);
      quoted += (c == '\t' || (c >= 32 && c < 127)) ? static_cast<char>(c) : '?';
    }
    for (size_t i = from; i < col && i - from < part.size(); ++i) {
      caret += line[i] == '\t' ? '\t' : ' ';
    }
    out += "  " + quoted + "\n  " + caret + "^\n";
  }
  return out;
}

std::string Diagnostics::format() const {
  std::string out;
  for (const Diagnostic& d : list_) out += format(d);
  if (errors_ > static_cast<int>(list_.size())) {
    out += source_.name + ": error: too many errors; " + std::to_string(errors_) + " in all\n";
  }
  return out;
}

std::string with_commas(long long n) {
  std::string digits = std::to_string(n < 0 ? -n : n);
  std::string out;
  int k = 0;
  // Digits go in from the right, with a comma after each third one unless it is the number's first
  // digit: 1234567 becomes 1,234,567 and 123 gets none.
  for (size_t i = digits.size(); i-- > 0;) {
    out.insert(out.begin(), digits[i]);
    if (++k % 3 == 0 && i > 0) out.insert(out.begin(), ',');
  }
  return n < 0 ? "-" + out : out;
}

}  // namespace zuvu::pc
