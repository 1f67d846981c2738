// Reader of the symbol lines.
#include "symbols/symbols.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdio>

#include "symbols/format.h"

namespace zuvu {

namespace {

// Generous bounds: a symbol file that asks for more is malformed, and we never allocate for it.
constexpr int kMaxNumber = 100000;

// The items are views into the line given to split, so a Fields may be used only while that text
// is alive.
struct Fields {
  std::vector<std::string_view> items;
  // The result starts at item k itself and runs to the end of the line, inner spaces included,
  // which keeps a path such as "my file.pas" whole. The line must be the very one that was split,
  // since the offset is a difference of two pointers into it.
  std::string_view rest_after(size_t k, std::string_view line) const {
    if (k >= items.size()) return {};
    return line.substr(static_cast<size_t>(items[k].data() - line.data()));
  }
};

// A run of spaces counts as one separator, so no item is ever empty. Item 0 is the `i`, item 1 the
// tag, and a record's own values start at item 2.
Fields split(std::string_view line) {
  Fields f;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && line[i] == ' ') ++i;
    size_t start = i;
    while (i < line.size() && line[i] != ' ') ++i;
    if (i > start) f.items.push_back(line.substr(start, i - start));
  }
  return f;
}

// The whole text must be one number: "12x", an empty text, a leading plus sign and a value too
// large for a long all fail.
bool number(std::string_view text, long& out) {
  if (text.empty()) return false;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  return error == std::errc() && end == text.data() + text.size();
}

// A missing field fails just as a malformed one does, so callers need no separate length check for
// numeric fields.
bool number(const Fields& f, size_t k, long& out) {
  return k < f.items.size() && number(f.items[k], out);
}

// The result is written only on success, so a caller's default survives a missing or bad field;
// read_proc counts on this for begin_line. The check on the long comes before the cast, so the int
// never overflows.
bool small(const Fields& f, size_t k, int& out, long lo = 0, long hi = kMaxNumber) {
  long v = 0;
  if (!number(f, k, v) || v < lo || v > hi) return false;
  out = static_cast<int>(v);
  return true;
}

// A carriage return left on the line would stick to the last item and make number reject it, and
// rest_after would carry it into a path.
std::string_view trim_end(std::string_view s) {
  while (!s.empty() && (s.back() == '\r' || s.back() == ' ')) s.remove_suffix(1);
  return s;
}

// A dash stands for no name, and so does a line that ends before the name.
std::string optional_name(const Fields& f, size_t k) {
  if (k >= f.items.size() || f.items[k] == "-") return {};
  return std::string(f.items[k]);
}

// The table grows on demand, leaving entries with number 0 in the gaps, which find_type reports as
// missing. The pointer holds only until the next growth.
SymType* type_slot(Symbols& s, int n) {
  if (n < 1 || n > kMaxNumber) return nullptr;
  if (static_cast<size_t>(n) >= s.types.size()) s.types.resize(n + 1);
  return &s.types[n];
}

// Unlike type numbers, ids start at 0. Entries made to fill a gap keep the id -1, by which
// find_proc and proc_at pass over them.
SymProcedure* proc_slot(Symbols& s, int id) {
  if (id < 0 || id > kMaxNumber) return nullptr;
  if (static_cast<size_t>(id) >= s.procs.size()) s.procs.resize(id + 1);
  return &s.procs[id];
}

// The type is built aside and stored only when all its fields have parsed, so a malformed line
// leaves the slot as it was.
void read_type(Symbols& s, const Fields& f) {
  int n = 0, size = 0;
  if (!small(f, 2, n, 1) || f.items.size() < 5 || !small(f, 4, size)) return;
  SymType t;
  if (!symfmt::kind_of(f.items[3], t.kind)) return;  // a kind of a later version
  t.number = n;
  t.size = size;
  size_t next = 5;  // the first field after the kind's own, where a name may follow
  switch (t.kind) {
    case TypeKind::kEnum: {
      int count = 0;
      // The length is checked before the loop indexes the items. With a count of 3 the constants
      // are items 6 to 8, and the type's own name may follow as item 9.
      if (!small(f, 5, count) || f.items.size() < 6 + static_cast<size_t>(count)) return;
      for (int k = 0; k < count; ++k) t.names.emplace_back(f.items[6 + k]);
      next = 6 + count;
      break;
    }
    case TypeKind::kSubrange:
      // The bounds are read with number, not small, because they may be negative.
      if (!small(f, 5, t.base) || !number(f, 6, t.lo) || !number(f, 7, t.hi)) return;
      next = 8;
      break;
    case TypeKind::kArray: {
      int packed = 0;
      if (!small(f, 5, packed, 0, 1) || !small(f, 6, t.index) || !small(f, 7, t.elem) ||
          !number(f, 8, t.lo) || !number(f, 9, t.hi) || !small(f, 10, t.stride)) {
        return;
      }
      t.packed = packed == 1;
      next = 11;
      break;
    }
    case TypeKind::kRecord: {
      int packed = 0;
      if (!small(f, 5, packed, 0, 1)) return;
      t.packed = packed == 1;
      next = 6;
      break;
    }
    case TypeKind::kPointer:
    case TypeKind::kFile:
      if (!small(f, 5, t.target)) return;
      next = 6;
      break;
    case TypeKind::kSet:
      if (!small(f, 5, t.base)) return;
      next = 6;
      break;
    case TypeKind::kString:
      if (!small(f, 5, t.length)) return;
      next = 6;
      break;
    default: break;
  }
  t.name = optional_name(f, next);
  SymType* slot = type_slot(s, n);
  if (slot == nullptr) return;
  // Fields and variants may have been read before their type.
  t.fields = std::move(slot->fields);
  t.variants = std::move(slot->variants);
  // The same goes for a conformant line; without one the slot still holds -1, the default.
  t.conformant = slot->conformant;
  *slot = std::move(t);
}

// i conformant TYPE DIM: the array type is a conformant schema's dimension DIM.
void read_conformant(Symbols& s, const Fields& f) {
  int n = 0, dim = 0;
  if (!small(f, 2, n, 1) || !small(f, 3, dim, 0)) return;
  // This may create the slot before the type line arrives. Its number stays 0 until then, so
  // find_type does not yet return it.
  if (SymType* slot = type_slot(s, n)) slot->conformant = dim;
}

// Fields are appended in the order of their lines, and put_record later prints them in that order.
void read_field(Symbols& s, const Fields& f) {
  int n = 0;
  SymField field;
  if (!small(f, 2, n, 1) || f.items.size() < 7 || !small(f, 4, field.offset) ||
      !small(f, 5, field.type) || !small(f, 6, field.variant)) {
    return;
  }
  field.name = std::string(f.items[3]);
  if (SymType* t = type_slot(s, n)) t->fields.push_back(std::move(field));
}

void read_variant(Symbols& s, const Fields& f) {
  int n = 0;
  SymVariant v;
  // Ids start at 1 because 0 means the fixed part, both as a parent and as a field's variant.
  if (!small(f, 2, n, 1) || !small(f, 3, v.id, 1) || !small(f, 4, v.parent) || f.items.size() < 6) {
    return;
  }
  v.tag = f.items[5] == "-" ? std::string() : std::string(f.items[5]);
  for (size_t k = 6; k < f.items.size(); ++k) {
    long label = 0;
    // The first item that is not a number ends the labels, and the arm is kept with those read
    // before it.
    if (!number(f.items[k], label)) break;
    v.labels.push_back(label);
  }
  if (SymType* t = type_slot(s, n)) t->variants.push_back(std::move(v));
}

void read_proc(Symbols& s, const Fields& f) {
  SymProcedure p;
  if (!small(f, 2, p.id) || f.items.size() < 12) return;
  p.name = std::string(f.items[3]);
  if (!symfmt::proc_kind_of(f.items[4], p.kind)) return;
  // Only the parent may be -1, for a procedure that has none.
  if (!small(f, 5, p.level) || !small(f, 6, p.parent, -1) || !small(f, 7, p.entry) ||
      !small(f, 8, p.body) || !small(f, 9, p.end) || !small(f, 10, p.frame) ||
      !small(f, 11, p.result)) {
    return;
  }
  small(f, 12, p.begin_line);  // added later: older files end before it
  if (SymProcedure* slot = proc_slot(s, p.id)) {
    // Lines for the variables may come before their procedure's line, so the list already gathered
    // in the slot must be moved over before the slot is overwritten.
    p.variables = std::move(slot->variables);
    *slot = std::move(p);
  }
}

void read_var(Symbols& s, const Fields& f) {
  SymVariable v;
  if (!small(f, 2, v.proc) || f.items.size() < 7 || !small(f, 5, v.offset) ||
      !small(f, 6, v.type)) {
    return;
  }
  if (!symfmt::mode_of(f.items[3], v.mode)) return;
  v.name = std::string(f.items[4]);
  SymProcedure* p = proc_slot(s, v.proc);
  if (p == nullptr) return;
  // The index is taken before the push, so it is the place the new variable is about to get. An
  // index stays right when the vector reallocates, where a pointer would not.
  p->variables.push_back(static_cast<int>(s.variables.size()));
  s.variables.push_back(std::move(v));
}

void read_statement(Symbols& s, const Fields& f) {
  SymStatement t;
  if (!small(f, 2, t.address) || !small(f, 3, t.line) || !small(f, 4, t.column)) return;
  s.statements.push_back(t);
}

void read_check(Symbols& s, const Fields& f) {
  SymCheck c;
  if (!small(f, 2, c.address) || !small(f, 3, c.line) || !small(f, 4, c.column) ||
      f.items.size() < 10 || !small(f, 6, c.type) || !number(f, 7, c.lo) || !number(f, 8, c.hi)) {
    return;
  }
  c.kind = std::string(f.items[5]);
  c.text = symfmt::decode_text(f.items[9]);
  s.checks.push_back(std::move(c));
}

void read_range(Symbols& s, const Fields& f) {
  SymRange r;
  if (!small(f, 2, r.proc) || !small(f, 3, r.offset) || f.items.size() < 7 ||
      !symfmt::range_part_of(f.items[4], r.part) || !number(f, 5, r.lo) || !number(f, 6, r.hi)) {
    return;
  }
  // The code range is optional, and without it from and to stay -1, meaning the whole run. When
  // both fields are there but one is malformed, the record is dropped instead of being widened to
  // the whole run.
  if (f.items.size() >= 9 && (!small(f, 7, r.from) || !small(f, 8, r.to))) return;
  s.ranges.push_back(r);
}

}  // namespace

Symbols parse_symbols(std::string_view text) {
  Symbols s;
  size_t at = 0;
  int line_number = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = trim_end(text.substr(at, end - at));
    // For a last line without a newline this goes one past the size, which ends the loop.
    at = end + 1;
    ++line_number;
    if (line.size() < 2 || line[0] != 'i' || line[1] != ' ') {
      if (line_number == 1) return s;  // no header: no symbols
      continue;
    }
    Fields f = split(line);
    if (f.items.size() < 2) continue;
    std::string_view tag = f.items[1];
    if (line_number == 1) {
      long format = 0;
      // Another format returns here with `present` still false, before any record is read.
      if (tag != "symbols" || !number(f, 2, format) || format != symfmt::kFormat) return s;
      s.present = true;
      s.format = static_cast<int>(format);
      if (f.items.size() > 3) s.compiler = std::string(f.items[3]);
      continue;
    }
    if (tag == "source" && line_number == 2 && f.items.size() >= 4) {
      s.checksum = std::string(f.items[2]);
      s.path = std::string(f.rest_after(3, line));
    } else if (tag == "sourcepath" && line_number == 3 && f.items.size() >= 3) {
      s.absolute = std::string(f.rest_after(2, line));
    } else if (tag == "type") {
      read_type(s, f);
    } else if (tag == "field") {
      read_field(s, f);
    } else if (tag == "variant") {
      read_variant(s, f);
    } else if (tag == "proc") {
      read_proc(s, f);
    } else if (tag == "var") {
      read_var(s, f);
    } else if (tag == "stmt") {
      read_statement(s, f);
    } else if (tag == "check") {
      read_check(s, f);
    } else if (tag == "range") {
      read_range(s, f);
    } else if (tag == "conformant") {
      read_conformant(s, f);
    }
  }
  // check_at and statement_at search by halving and need this order. The sort is stable, so of
  // several statements at one address the last in the file is the one statement_at finds, while
  // check_at finds the first check.
  auto by_address = [](const auto& a, const auto& b) { return a.address < b.address; };
  std::stable_sort(s.statements.begin(), s.statements.end(), by_address);
  std::stable_sort(s.checks.begin(), s.checks.end(), by_address);
  return s;
}

Symbols read_symbols(int fd) {
  std::string text;
  char buffer[65536];
  long at = 0;
  for (;;) {
    ssize_t got = pread(fd, buffer, sizeof buffer, at);
    if (got < 0 && errno == EINTR) continue;
    // A read error ends the input just as the end of the file does, and what was read up to then
    // is parsed.
    if (got <= 0) break;
    // A first line that is no symbols header settles it without reading the rest.
    if (at == 0 && (got < 10 || std::string_view(buffer, 10) != "i symbols ")) return Symbols{};
    text.append(buffer, static_cast<size_t>(got));
    at += got;
    if (text.size() > (64u << 20)) break;  // far beyond any file the loader accepts
  }
  return parse_symbols(text);
}

const SymType* find_type(const Symbols& s, int number) {
  // Numbers from the file stop at 100000, well below kInstanceTypes (1048576), so the two ranges
  // cannot collide.
  if (number >= kInstanceTypes) {
    const size_t k = static_cast<size_t>(number - kInstanceTypes);
    return k < s.instances.size() ? &s.instances[k] : nullptr;
  }
  if (number < 1 || static_cast<size_t>(number) >= s.types.size()) return nullptr;
  const SymType& t = s.types[number];
  // An entry that no type line filled has a number other than its index and counts as missing.
  return t.number == number ? &t : nullptr;
}

const SymProcedure* find_proc(const Symbols& s, int id) {
  if (id < 0 || static_cast<size_t>(id) >= s.procs.size()) return nullptr;
  const SymProcedure& p = s.procs[id];
  return p.id == id ? &p : nullptr;
}

// The entry belongs to the range and the end does not, so adjoining procedures never both claim an
// address.
const SymProcedure* proc_at(const Symbols& s, int code_address) {
  for (const SymProcedure& p : s.procs) {
    if (p.id >= 0 && p.entry <= code_address && code_address < p.end) return &p;
  }
  return nullptr;
}

const SymCheck* check_at(const Symbols& s, int code_address) {
  // The search gives the first check at or after the address, so the address itself must still be
  // compared.
  auto it = std::lower_bound(s.checks.begin(), s.checks.end(), code_address,
                             [](const SymCheck& c, int a) { return c.address < a; });
  return it != s.checks.end() && it->address == code_address ? &*it : nullptr;
}

const SymStatement* statement_at(const Symbols& s, int code_address) {
  // The search gives the first statement that starts after the address, and the one before it is
  // wanted. With statements at 10 and 20, address 15 gives the one at 10, 20 gives the one at 20,
  // and 5 gives none.
  auto it = std::upper_bound(s.statements.begin(), s.statements.end(), code_address,
                             [](int a, const SymStatement& t) { return a < t.address; });
  if (it == s.statements.begin()) return nullptr;
  const SymStatement* t = &*std::prev(it);
  const SymProcedure* p = proc_at(s, code_address);
  if (p != nullptr && t->address < p->entry) return nullptr;  // another procedure's
  return t;
}

bool same_name(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // The casts matter: tolower is undefined for a negative char.
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

// Each byte is mixed in by xor before the multiplication, which wraps modulo 2 to the 64th;
// swapping the two steps would give a different hash.
uint64_t fnv1a64(std::string_view bytes) {
  uint64_t h = 14695981039346656037ull;
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

std::string checksum_text(uint64_t hash) {
  // The prefix takes 8 characters, the zero-padded digits 16 and the terminator one, so 25 of the
  // 32 bytes are used.
  char text[32];
  std::snprintf(text, sizeof text, "fnv1a64:%016llx", static_cast<unsigned long long>(hash));
  return text;
}

}  // namespace zuvu
