#include "debugger/source_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace zuvu {

namespace {

constexpr long kMaxSourceBytes = 16L << 20;
constexpr int kMaxSourceLines = 32767;  // the window's line numbers are 16-bit

// The whole of a regular file, or false. Non-blocking, so a name that turns out to be a FIFO or
// a device does not hang the debugger; nothing is followed beyond what open itself does.
bool read_regular_file(const std::string& path, std::string& out) {
  if (path.empty()) return false;
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return false;
  struct stat st {};
  bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= kMaxSourceBytes;
  out.clear();
  char buffer[65536];
  while (ok) {
    ssize_t got = read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) ok = false;
    if (got <= 0) break;
    out.append(buffer, static_cast<size_t>(got));
    if (static_cast<long>(out.size()) > kMaxSourceBytes) ok = false;
  }
  close(fd);
  return ok;
}

std::string folder_of(const char* path) {
  std::string p = path ? path : "";
  size_t slash = p.rfind('/');
  return slash == std::string::npos ? std::string() : p.substr(0, slash + 1);
}

std::string last_part(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

SourceFile& source_file() {
  static SourceFile instance;
  return instance;
}

bool load_source_file(const Symbols& s, const char* pcode_name) {
  SourceFile& f = source_file();
  f = SourceFile{};
  if (!s.present || s.checksum.empty() || s.path.empty()) return false;
  std::vector<std::string> candidates;
  const std::string beside = folder_of(pcode_name);
  // A relative name is as the compiler was given it, from the folder it ran in: the p-code file
  // usually lies in that same folder.
  if (s.path[0] != '/') candidates.push_back(beside + s.path);
  candidates.push_back(beside + last_part(s.path));
  candidates.push_back(s.absolute);
  for (const std::string& path : candidates) {
    std::string bytes;
    if (!read_regular_file(path, bytes) || checksum_text(fnv1a64(bytes)) != s.checksum) continue;
    f.bytes = std::move(bytes);
    f.starts.push_back(0);
    for (size_t i = 0; i < f.bytes.size(); ++i) {
      if (f.bytes[i] == '\n' && i + 1 < f.bytes.size()) f.starts.push_back(i + 1);
    }
    if (f.lines() > kMaxSourceLines) {
      f = SourceFile{};
      return false;
    }
    f.loaded = true;
    return true;
  }
  return false;
}

std::string_view source_line_text(int line) {
  const SourceFile& f = source_file();
  if (!f.loaded || line < 1 || line > f.lines()) return {};
  size_t start = f.starts[line - 1];
  size_t end = f.bytes.find('\n', start);
  if (end == std::string::npos) end = f.bytes.size();
  std::string_view text(f.bytes.data() + start, end - start);
  if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
  return text;
}

bool valid_utf8(std::string_view b) {
  size_t i = 0;
  while (i < b.size()) {
    unsigned char c = b[i];
    int more = c < 0x80             ? 0
               : (c & 0xe0) == 0xc0 ? 1
               : (c & 0xf0) == 0xe0 ? 2
               : (c & 0xf8) == 0xf0 ? 3
                                    : -1;
    if (more < 0 || c == 0xc0 || c == 0xc1 || c > 0xf4) return false;
    if (more > 0 && i + more >= b.size()) return false;  // cut off
    char32_t cp = more == 0 ? c : more == 1 ? (c & 0x1f) : more == 2 ? (c & 0x0f) : (c & 0x07);
    for (int k = 1; k <= more; ++k) {
      unsigned char n = b[i + k];
      if ((n & 0xc0) != 0x80) return false;
      cp = (cp << 6) | (n & 0x3f);
    }
    if ((more == 2 && cp < 0x800) || (more == 3 && (cp < 0x10000 || cp > 0x10ffff)) ||
        (cp >= 0xd800 && cp <= 0xdfff)) {
      return false;
    }
    i += more + 1;
  }
  return true;
}

int code_point_columns(char32_t c) {
  struct Range {
    char32_t first, last;
  };
  // Must not reach a terminal as they are: C1 controls, combining and zero-width marks,
  // direction and line controls, the byte order mark, variation selectors.
  static constexpr Range kHidden[] = {
      {0x7f, 0x9f},     {0x300, 0x36f},     {0x483, 0x489},   {0x591, 0x5bd},   {0x610, 0x61a},
      {0x64b, 0x65f},   {0x1ab0, 0x1aff},   {0x1dc0, 0x1dff}, {0x200b, 0x200f}, {0x2028, 0x202e},
      {0x2060, 0x206f}, {0x20d0, 0x20ff},   {0xfe00, 0xfe0f}, {0xfe20, 0xfe2f}, {0xfeff, 0xfeff},
      {0xfff9, 0xfffb}, {0xe0000, 0xe0fff},
  };
  // East Asian wide and full-width.
  static constexpr Range kWide[] = {
      {0x1100, 0x115f},   {0x231a, 0x231b},   {0x2329, 0x232a},   {0x23e9, 0x23ec},
      {0x2e80, 0x303e},   {0x3041, 0x33ff},   {0x3400, 0x4dbf},   {0x4e00, 0x9fff},
      {0xa000, 0xa4cf},   {0xa960, 0xa97f},   {0xac00, 0xd7a3},   {0xf900, 0xfaff},
      {0xfe10, 0xfe19},   {0xfe30, 0xfe6f},   {0xff00, 0xff60},   {0xffe0, 0xffe6},
      {0x1f300, 0x1f64f}, {0x1f900, 0x1f9ff}, {0x20000, 0x2fffd}, {0x30000, 0x3fffd},
  };
  if (c < 0x20) return 0;
  for (const Range& r : kHidden) {
    if (c >= r.first && c <= r.last) return 0;
  }
  for (const Range& r : kWide) {
    if (c >= r.first && c <= r.last) return 2;
  }
  return 1;
}

}  // namespace zuvu
