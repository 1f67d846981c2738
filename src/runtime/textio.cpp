// Input is read lazily (a character is taken only when the program needs it); every other file
// keeps its next character in the buffer variable once read (eager look-ahead). Binary files are
// text too: two lower-case hexadecimal digits per byte.
#include "runtime/textio.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <type_traits>

#include "console/glyphs.h"
#include "process/signals.h"
#include "runtime/error_report.h"
#include "runtime/files.h"
#include "runtime/real_forms.h"
#include "runtime/state.h"

namespace zuvu {

namespace {

// An absent key acts as a file without a stream: reads meet the end, writes go nowhere.
FileEntry& entry_for(State& st, uint16_t key, FileEntry& scratch) {
  if (FileEntry* e = lookup_file(st, key)) return *e;
  scratch = FileEntry{};
  scratch.key = key;
  scratch.flags = static_cast<uint8_t>(kTypeText << 4);
  return scratch;
}

// The C library wants a flush between a write and a read on one stream, and a seek between a
// read and a write; "a+" sends every write to the end whatever the seek.
//
// Standard output is never read and standard input never written: such a transfer meets the end
// (or goes nowhere) without disturbing the process's own stream.
std::FILE* reading(FileEntry& e) {
  if (e.stream == stdout) return nullptr;
  if (e.stream != nullptr && e.writing) {
    // A flush alone leaves glibc's append stream in a state where the next push-back corrupts
    // its heap; the seek puts the stream back in reading order.
    std::fflush(e.stream);
    std::fseek(e.stream, 0, SEEK_CUR);
    e.writing = false;
  }
  return e.stream;
}

std::FILE* writing(State& st, FileEntry& e) {
  if (e.stream == stdin) return nullptr;
  // A missing program parameter is created by the first write to it.
  if (e.absent && !open_absent_file(st, e, true)) return nullptr;
  if (e.stream != nullptr && !e.writing) {
    if (e.stream != stdout) std::fseek(e.stream, 0, SEEK_CUR);
    e.writing = true;
  }
  return e.stream;
}

// A stream that fails to read (standard input a folder, a device error) never reaches its end
// of file, so an eof loop would spin for ever: from then on the file reads as ended.
void note_read_error(FileEntry& e, std::FILE* f) {
  // A read that waited for input and came back empty may have been cut short by a signal
  // that ends the run: this is the first safe point after it.
  if (pending_stop_signal != 0) stop_by_signal();
  if (f != nullptr && std::ferror(f) != 0) e.bad_input = true;
}

int take_char(FileEntry& e) {
  std::FILE* f = reading(e);
  if (f == nullptr || e.bad_input) return EOF;
  int c = std::getc(f);
  if (c == EOF) note_read_error(e, f);
  return c;
}

// A text file's buffer variable takes the character c (a blank for a line end or the end).
void hold(State& st, FileEntry& e, uint16_t key, int c) {
  bool end = c == EOF || c == '\n';
  e.past_end = c == EOF && e.held_line_end;
  e.held_line_end = end;
  e.set(kLineEndSeen, end);
  st.note_write(key, 1);
  store8(st.machine, key, end ? ' ' : c);
  e.set(kLookaheadHeld, true);
}

void text_get(State& st, FileEntry& e, uint16_t key) {
  hold(st, e, key, take_char(e));
}

// At the end of the file the buffer variable holds no element: its bytes are undefined.
void binary_get(State& st, FileEntry& e, uint16_t key) {
  Machine& m = st.machine;
  st.note_write(key, e.element_size);
  bool end = false;
  for (int i = 0; i < e.element_size && !end; ++i) {
    std::FILE* f = reading(e);
    unsigned byte = 0;
    int got = f == nullptr || e.bad_input ? EOF : std::fscanf(f, "%2x", &byte);
    if (got == 1) {
      store8(m, static_cast<uint16_t>(key + i), static_cast<int>(byte & 0xff));
    } else {
      if (got == 0) e.bad_input = true;
      note_read_error(e, f);
      end = true;
    }
  }
  if (end && st.track.active && st.track.check_undefined)
    defined_bits::set(st.track.defined, key, e.element_size, false);
  e.set(kLineEndSeen, end);
  e.set(kLookaheadHeld, true);
}

// A copy of n bytes from `from` to `to` in a tracked run: noted, and the bits go with the bytes.
void note_copy(State& st, uint16_t to, uint16_t from, int n) {
  st.note_write(to, n);
  if (st.track.active && st.track.check_undefined)
    defined_bits::copy(st.track.defined, to, from, n);
}

void get(State& st, FileEntry& e, uint16_t key) {
  if (e.kind() == kTypeBinary)
    binary_get(st, e, key);
  else
    text_get(st, e, key);
}

// Skips the rest of the line, its line end included; true when the end of the file came first.
bool skip_line(FileEntry& e) {
  for (;;) {
    int c = take_char(e);
    if (c == EOF) return true;
    if (c == '\n') return false;
  }
}

// Numbers are scanned here rather than by fscanf after an ungetc of the buffered character: the
// C library cannot take back a character other than the one it just gave (a line end held as a
// blank, a changed buffer variable), and its attempt corrupts the stream. The scan reads what
// "%ld" and "%lf" read, one character at a time, and ends holding the character after the number.
constexpr int kNoChar = -2;

struct NumberSource {
  FileEntry& entry;
  int pending;               // the buffered character, seen first; kNoChar for none
  bool from_stream = false;  // the last character came from the stream (so it can go back)

  int next() {
    from_stream = pending == kNoChar;
    if (!from_stream) {
      int c = pending;
      pending = kNoChar;
      return c;
    }
    return take_char(entry);
  }
};

enum class Scan { kEnd, kNotNumber, kNumber };

bool is_blank(int c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}
bool is_digit(int c) {
  return c >= '0' && c <= '9';
}
bool is_hex_digit(int c) {
  return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
int lowered(int c) {
  return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
}

int first_non_blank(NumberSource& s) {
  int c = s.next();
  while (is_blank(c)) c = s.next();
  return c;
}

// Decimal digits with an optional sign; any number of digits keeps its low 16 bits.
Scan scan_integer(NumberSource& s, int& c, int16_t& value) {
  c = first_non_blank(s);
  if (c == EOF) return Scan::kEnd;
  bool negative = c == '-';
  if (c == '+' || c == '-') c = s.next();
  if (!is_digit(c)) return Scan::kNotNumber;
  uint16_t v = 0;
  for (; is_digit(c); c = s.next()) v = static_cast<uint16_t>(v * 10 + (c - '0'));
  value = static_cast<int16_t>(negative ? static_cast<uint16_t>(0u - v) : v);
  return Scan::kNumber;
}

// A sign, then inf, infinity or nan in any letters, or decimal (or 0x hexadecimal) digits with
// an optional point and exponent; an exponent letter without digits is taken and ignored, or
// with `iso` makes the text no number.
Scan scan_real(NumberSource& s, int& c, double& value, bool iso) {
  constexpr int kLimit = 400;
  char text[kLimit + 1];
  int n = 0;
  auto keep = [&](int ch) {
    if (n < kLimit) text[n++] = static_cast<char>(ch);
  };
  auto word = [&](const char* w) {
    for (; *w != '\0'; ++w, c = s.next()) {
      if (lowered(c) != *w) return false;
      keep(c);
    }
    return true;
  };
  c = first_non_blank(s);
  if (c == EOF) return Scan::kEnd;
  if (c == '+' || c == '-') {
    keep(c);
    c = s.next();
  }
  if (lowered(c) == 'i') {
    if (!word("inf")) return Scan::kNotNumber;
    if (lowered(c) == 'i' && !word("inity")) return Scan::kNotNumber;
  } else if (lowered(c) == 'n') {
    if (!word("nan")) return Scan::kNotNumber;
  } else {
    bool hex = false;
    int digits = 0;
    if (c == '0') {
      keep(c);
      c = s.next();
      digits = 1;
      if (lowered(c) == 'x') {
        hex = true;
        keep(c);
        c = s.next();
      }
    }
    auto mantissa = hex ? is_hex_digit : is_digit;
    for (; mantissa(c); c = s.next(), ++digits) keep(c);
    if (c == '.') {
      keep(c);
      c = s.next();
      for (; mantissa(c); c = s.next(), ++digits) keep(c);
    }
    if (digits == 0) return Scan::kNotNumber;
    if (lowered(c) == (hex ? 'p' : 'e')) {
      int mark = c, sign = 0;
      c = s.next();
      if (c == '+' || c == '-') {
        sign = c;
        c = s.next();
      }
      if (is_digit(c)) {
        keep(mark);
        if (sign != 0) keep(sign);
        for (; is_digit(c); c = s.next()) keep(c);
      } else if (iso) {
        return Scan::kNotNumber;
      }
    }
  }
  text[n] = '\0';
  value = std::strtod(text, nullptr);
  return Scan::kNumber;
}

template <typename Value>
void read_number(State& st, uint16_t key, uint16_t var, bool iso = false) {
  Machine& m = st.machine;
  FileEntry scratch;
  FileEntry& e = entry_for(st, key, scratch);
  if (key == kOutputKey) runtime_error(st, "READ attempt on stdout file.");
  // A text file other than Input holds its next character in the buffer: the scan sees it first.
  const bool text = e.kind() != kTypeBinary;
  int pending = kNoChar;
  if (key != kOutputKey && key != kInputKey && text && e.has(kLookaheadHeld))
    pending = load8(m, key);
  NumberSource source{e, pending};
  int c = EOF;
  Value v{};
  Scan got;
  if constexpr (std::is_floating_point_v<Value>)
    got = scan_real(source, c, v, iso);
  else
    got = scan_integer(source, c, v);
  if (got == Scan::kEnd) {
    e.set(kLineEndSeen, true);
    e.past_end = e.held_line_end = true;  // blanks and line ends up to the end
    // ISO: a number must follow them; the machine's own readers leave the variable as it was.
    if (iso) runtime_error(st, "Read past the end of the file.");
    return;
  }
  e.held_line_end = false;  // Input takes back what ended the number; others hold it below
  if (got == Scan::kNotNumber) {
    runtime_error(st, "Number expected in input.");
  } else if constexpr (std::is_floating_point_v<Value>) {
    st.note_write(var, 8);
    store_real(m, var, v);
  } else {
    st.note_write(var, 2);
    store16(m, var, v);
  }
  // The character that ended the number is the next one read: Input gets it back (taking back
  // the character just taken is always safe), another text file holds it as its look-ahead.
  const bool back = c != EOF && source.from_stream;
  if (key == kInputKey) {
    if (back) std::ungetc(c, e.stream);
    st.note_write(key, 1);
    store8(m, key, ' ');
  } else if (text) {
    hold(st, e, key, c);
  } else {
    if (back) std::ungetc(c, e.stream);
    get(st, e, key);
  }
}

}  // namespace

void file_get(State& st, uint16_t key) {
  if (key == kOutputKey) runtime_error(st, "GET operation on Output file.");
  FileEntry scratch;
  FileEntry& e = entry_for(st, key, scratch);
  get(st, e, key);
}

namespace {

bool none_defined(const uint8_t* bits, uint16_t at, int n) {
  for (int i = 0; i < n; ++i)
    if (defined_bits::all(bits, static_cast<uint16_t>(at + i), 1)) return false;
  return true;
}

}  // namespace

void file_put(State& st, uint16_t key) {
  Machine& m = st.machine;
  if (key == kInputKey) runtime_error(st, "Attempted PUT operation Input file.");
  FileEntry scratch;
  FileEntry& e = entry_for(st, key, scratch);
  if (!e.has(kGenerationMode))
    runtime_error(st, "Attempted PUT operation to file not in generation mode.");
  // A buffer variable that was never given a value, when the run checks undefined values (a
  // part of one left unset may be a record's padding).
  const int size = e.kind() == kTypeBinary ? e.element_size : 1;
  if (st.track.active && st.track.check_undefined && size > 0 &&
      none_defined(st.track.defined, key, size)) {
    st.track.undefined_at = key;
    runtime_error(st, kUndefinedValue);
  }
  std::FILE* f = writing(st, e);
  if (f == nullptr) return;
  if (e.kind() == kTypeBinary) {
    for (int i = 0; i < e.element_size; ++i)
      std::fprintf(f, "%.2x", load8(m, static_cast<uint16_t>(key + i)));
  } else {
    std::fputc(load8(m, key), f);
  }
  // ISO: the buffer variable is undefined after a put.
  if (st.track.active && st.track.check_undefined)
    defined_bits::set(st.track.defined, key, size, false);
}

void file_readln(State& st, uint16_t key) {
  Machine& m = st.machine;
  FileEntry scratch;
  FileEntry& e = entry_for(st, key, scratch);
  if (key == kInputKey) {
    // Input reads nothing of the next line, so an interactive readln never waits for it.
    e.set(kLookaheadHeld, false);
    bool end = false;
    if (e.has(kLineEndSeen)) {
      e.set(kLineEndSeen, false);
    } else {
      end = skip_line(e);
      if (end) e.set(kLineEndSeen, true);
    }
    e.held_line_end = true;  // past the line's end, for the next character taken
    st.note_write(key, 1);
    store8(m, key, end ? 255 : ' ');
  } else if (key == kOutputKey) {
    runtime_error(st, "READLN on stdout file.");
  } else if (e.has(kLineEndSeen)) {
    e.set(kLineEndSeen, false);
    get(st, e, key);
  } else if (skip_line(e)) {
    e.set(kLineEndSeen, true);
    e.past_end = e.held_line_end = true;
    st.note_write(key, 1);
    store8(m, key, 255);
  } else {
    get(st, e, key);
  }
}

void file_writeln(State& st, uint16_t key) {
  if (key == kInputKey) {
    runtime_error(st, "WRITELN on stdin file.");
    return;
  }
  FileEntry scratch;
  if (std::FILE* f = writing(st, entry_for(st, key, scratch))) std::fputc('\n', f);
}

// The blanks before a text of `length` characters in `width` columns; gives how many of its
// characters are written (a width below the length cuts the text).
int pad_text(std::FILE* f, int width, int length) {
  if (width <= length) return width;
  std::fprintf(f, "%*c", width - length, ' ');
  return length;
}

void write_string(State& st, uint16_t key, uint16_t text, int width, int length) {
  Machine& m = st.machine;
  if (key == kInputKey) runtime_error(st, "WRITE on stdin file. wrs.");
  FileEntry scratch;
  std::FILE* f = writing(st, entry_for(st, key, scratch));
  if (f == nullptr) return;
  int count = pad_text(f, width, length);
  // The text ends early, without padding, at a zero byte.
  for (int i = 0; i < count; ++i) {
    uint8_t c = load8(m, static_cast<uint16_t>(text + i));
    if (c == 0) break;
    std::fputc(c, f);
  }
}

bool file_eoln(State& st, uint16_t key) {
  Machine& m = st.machine;
  if (key == kOutputKey) runtime_error(st, "EOLN on stdout file.");
  FileEntry scratch;
  FileEntry& e = entry_for(st, key, scratch);
  return (e.has(kLookaheadHeld) || key == kInputKey) && e.has(kLineEndSeen) && load8(m, key) == ' ';
}

void write_integer(State& st, uint16_t key, int value, int width) {
  if (key == kInputKey) runtime_error(st, "WRITE on stdin file.");
  FileEntry scratch;
  if (std::FILE* f = writing(st, entry_for(st, key, scratch))) std::fprintf(f, "%*d", width, value);
}

void write_real(State& st, uint16_t key, double value, int width, int precision) {
  if (key == kInputKey) runtime_error(st, "WRITE on stdin file.");
  FileEntry scratch;
  if (std::FILE* f = writing(st, entry_for(st, key, scratch)))
    std::fprintf(f, "%*.*g", width, precision, value);
}

void write_fixed_real(State& st, uint16_t key, double value, int width, int digits) {
  if (key == kInputKey) runtime_error(st, "WRITE on stdin file.");
  FileEntry scratch;
  if (std::FILE* f = writing(st, entry_for(st, key, scratch)))
    write_fixed_point(f, value, static_cast<int16_t>(width), static_cast<int16_t>(digits));
}

void write_float_real(State& st, uint16_t key, double value, int width) {
  if (key == kInputKey) runtime_error(st, "WRITE on stdin file.");
  FileEntry scratch;
  if (std::FILE* f = writing(st, entry_for(st, key, scratch)))
    write_floating_point(f, value, static_cast<int16_t>(width));
}

void write_boolean(State& st, uint16_t key, bool value, int width) {
  if (key == kInputKey) runtime_error(st, "WRITE on stdin file.");
  FileEntry scratch;
  std::FILE* f = writing(st, entry_for(st, key, scratch));
  if (f == nullptr) return;
  const char* text = value ? "true" : "false";
  int count = pad_text(f, width, value ? 4 : 5);
  if (count > 0) std::fwrite(text, 1, static_cast<size_t>(count), f);
}

void write_char(State& st, uint16_t key, int c, int width) {
  if (key == kInputKey) runtime_error(st, "WRITE on stdin file.");
  FileEntry scratch;
  if (std::FILE* f = writing(st, entry_for(st, key, scratch))) std::fprintf(f, "%*c", width, c);
}

void read_integer(State& st, uint16_t key, uint16_t word) {
  read_number<int16_t>(st, key, word);
}

void read_real(State& st, uint16_t key, uint16_t var) {
  read_number<double>(st, key, var);
}

void read_iso_real(State& st, uint16_t key, uint16_t var) {
  read_number<double>(st, key, var, true);
}

void read_iso_integer(State& st, uint16_t key, uint16_t word) {
  read_number<int16_t>(st, key, word, true);
}

void read_char(State& st, uint16_t key, uint16_t var) {
  Machine& m = st.machine;
  FileEntry scratch;
  FileEntry& e = entry_for(st, key, scratch);
  if (!e.has(kLookaheadHeld) && key == kInputKey) get(st, e, key);
  st.note_write(var, 1);
  store8(m, var, load8(m, key));
  if (key == kInputKey) {
    e.set(kLookaheadHeld, false);
    st.note_write(key, 1);
    store8(m, key, ' ');
  } else {
    get(st, e, key);
  }
}

void give_back_lookahead(State& st, uint16_t key) {
  if (key == kOutputKey) return;
  FileEntry* e = lookup_file(st, key);
  if (e == nullptr || e->kind() == kTypeBinary || !e->has(kLookaheadHeld)) return;
  std::FILE* f = reading(*e);
  int c =
      e->has(kLineEndSeen) ? (f == nullptr || std::feof(f) ? EOF : '\n') : load8(st.machine, key);
  if (f != nullptr && c != EOF) std::ungetc(c, f);
  e->set(kLookaheadHeld, false);
  e->set(kLineEndSeen, false);
  st.note_write(key, 1);
  store8(st.machine, key, ' ');
}

void file_rewind(State& st, uint16_t key) {
  Machine& m = st.machine;
  FileEntry scratch;
  FileEntry& e = entry_for(st, key, scratch);
  if (key == kOutputKey) {
    runtime_error(st, "Attempted rewind of stdout file.");
  } else if (e.absent && !open_absent_file(st, e, false)) {
    std::string name;
    external_name(st, e, name);
    std::string message =
        "cannot open " + shown_as_on_screen(name) + " for reading: " + std::strerror(errno);
    runtime_error(st, message.c_str());
  } else if (e.stream != nullptr) {
    std::fflush(e.stream);
    std::rewind(e.stream);
    e.writing = false;
    e.bad_input = false;
  }
  if (e.kind() == kTypeText) {
    st.note_write(key, 1);
    store8(m, key, ' ');
  }
  e.set(kLineEndSeen, true);
  e.set(kLookaheadHeld, false);
  e.generating = false;
  e.inspecting = true;
  e.past_end = false;
  e.held_line_end = true;
}

bool file_eof(State& st, uint16_t key) {
  if (key == kOutputKey) runtime_error(st, "Attempt to sense EOF on stdout file.");
  FileEntry scratch;
  FileEntry& e = entry_for(st, key, scratch);
  if (e.stream == nullptr || e.bad_input) return true;
  // The scan of a binary file's last byte already looks past it and sets the stream's end of
  // file while that element is still in the buffer variable; the file ends only once a get
  // has met the end (line end seen), or a read of every element would miss the last.
  if (e.kind() == kTypeBinary) return std::feof(e.stream) != 0 && e.has(kLineEndSeen);
  return std::feof(e.stream) != 0;
}

namespace {

bool generating(State& st, uint16_t key) {
  if (key == kOutputKey) return true;
  if (key == kInputKey) return false;
  const FileEntry* e = lookup_file(st, key);
  return e != nullptr && e->generating;
}

}  // namespace

bool file_eof_iso(State& st, uint16_t key) {
  return generating(st, key) || file_eof(st, key);
}

bool file_eoln_iso(State& st, uint16_t key) {
  if (key != kOutputKey && generating(st, key)) {
    runtime_error(st, "EOLN on a file in generation mode.");
    return false;
  }
  return file_eoln(st, key);
}

void write_element(State& st, uint16_t key, uint16_t var) {
  Machine& m = st.machine;
  FileEntry* e = lookup_file(st, key);
  int size = e == nullptr ? 1 : e->element_size;
  note_copy(st, key, var, size);
  for (int i = 0; i < size; ++i)
    store8(m, static_cast<uint16_t>(key + i), load8(m, static_cast<uint16_t>(var + i)));
  file_put(st, key);
}

void read_element(State& st, uint16_t key, uint16_t var) {
  Machine& m = st.machine;
  FileEntry scratch;
  FileEntry& e = entry_for(st, key, scratch);
  if (e.has(kLineEndSeen)) return;
  note_copy(st, var, key, e.element_size);
  for (int i = 0; i < e.element_size; ++i)
    store8(m, static_cast<uint16_t>(var + i), load8(m, static_cast<uint16_t>(key + i)));
  get(st, e, key);
}

void file_page(State& st, uint16_t key) {
  FileEntry scratch;
  std::FILE* f = writing(st, entry_for(st, key, scratch));
  if (f != nullptr && std::fputc('\f', f) == EOF) runtime_error(st, "Erroneous PAGE operation.");
}

void file_flush(State& st, uint16_t key) {
  FileEntry scratch;
  FileEntry& e = entry_for(st, key, scratch);
  if (e.stream != nullptr && e.stream != stdin) std::fflush(e.stream);
}

bool file_error(State& st, uint16_t key) {
  FileEntry scratch;
  FileEntry& e = entry_for(st, key, scratch);
  return e.stream != nullptr && std::ferror(e.stream) != 0;
}

}  // namespace zuvu
