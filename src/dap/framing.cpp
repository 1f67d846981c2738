#include "dap/framing.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

namespace zuvu::dap {

namespace {

bool equal_ci(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

size_t find_ci(std::string_view text, std::string_view word) {
  for (size_t i = 0; i + word.size() <= text.size(); ++i) {
    if (equal_ci(text.substr(i, word.size()), word)) return i;
  }
  return std::string_view::npos;
}

// The Content-Length of a header block, or an error text. The field is looked for anywhere in
// a line, so that after a malformed frame the next one is found even when the bad frame's body
// runs into its header. A length over the limit is an error that still gives the length (at
// most SIZE_MAX), so that the body it announces can be skipped.
bool content_length(std::string_view header, size_t& length, std::string& error) {
  constexpr std::string_view kField = "Content-Length";
  bool found = false;
  length = 0;
  error = "no Content-Length";
  while (!header.empty()) {
    size_t end = header.find('\n');
    std::string_view line = header.substr(0, end);
    header = end == std::string_view::npos ? std::string_view() : header.substr(end + 1);
    size_t at = find_ci(line, kField);
    if (at == std::string_view::npos) continue;  // other fields
    line = trim(line.substr(at + kField.size()));
    if (line.empty() || line.front() != ':') {
      error = "Content-Length without a colon";
      return false;
    }
    std::string_view value = trim(line.substr(1));
    if (value.empty()) {
      error = "empty Content-Length";
      return false;
    }
    size_t n = 0;
    bool too_large = false;
    for (char c : value) {
      if (c < '0' || c > '9') {
        error = "Content-Length is not a number";
        length = 0;
        return false;
      }
      size_t digit = static_cast<size_t>(c - '0');
      n = n > (SIZE_MAX - digit) / 10 ? SIZE_MAX : n * 10 + digit;
      too_large = too_large || n > kMaxBody;
    }
    length = n;
    if (too_large) {
      error = "Content-Length too large";
      return false;
    }
    found = true;
  }
  return found;
}

}  // namespace

FrameStatus FrameReader::next(std::string& out) {
  for (;;) {
    if (skipping > 0) {
      size_t n = std::min(skipping, pending.size());
      pending.erase(0, n);
      skipping -= n;
      if (skipping > 0) return FrameStatus::kNeedMore;
    }
    if (in_body) {
      if (pending.size() < body_length) return FrameStatus::kNeedMore;
      out.assign(pending, 0, body_length);
      pending.erase(0, body_length);
      in_body = false;
      return FrameStatus::kMessage;
    }
    // A header block ends with an empty line: CRLF as the protocol says, LF accepted too.
    size_t crlf = pending.find("\r\n\r\n"), lf = pending.find("\n\n");
    size_t end = std::min(crlf, lf);
    if (end == std::string::npos) {
      if (pending.size() > kMaxHeader) {
        pending.clear();
        out = "header block too long";
        return FrameStatus::kMalformed;
      }
      return FrameStatus::kNeedMore;
    }
    size_t skip = end == crlf ? 4 : 2;
    std::string header = pending.substr(0, end);
    pending.erase(0, end + skip);
    if (!content_length(header, body_length, out)) {
      skipping = body_length;  // the body of a refused length, 0 where none could be read
      return FrameStatus::kMalformed;
    }
    in_body = true;
  }
}

std::string frame(std::string_view body) {
  std::string s = "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n";
  s.append(body);
  return s;
}

}  // namespace zuvu::dap
