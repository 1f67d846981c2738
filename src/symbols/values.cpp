// Frames, variable locations, variable paths and value text, read from the machine's store.
#include "symbols/values.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "machine/opcodes.h"

namespace zuvu {

namespace {

constexpr int kMaxDepth = 12;  // nesting of types and of paths; malformed symbols stop here

// A frame's links are read from the cells up to mp + 4, so the last of them must still lie in the
// store.
bool valid_mark(long mp) {
  return mp >= 0 && mp + 4 < kStoreCells;
}

// Walks back from the address to the procedure's entry and returns the nearest `rem` instruction,
// or -1 when there is none. The start is capped at the last loaded instruction so that the index
// stays inside the code.
int last_mark(const Machine& m, const SymProcedure* p, int address) {
  if (p == nullptr) return -1;
  for (int a = std::min(address, m.code_size - 1); a >= p->entry && a >= 0; --a) {
    if (m.code[a].op == Op::rem) return a;
  }
  return -1;
}

// Outside every procedure both proc and mark become -1, since last_mark is then given a null
// procedure.
Frame frame_at(const Symbols& s, const Machine& m, int16_t mp, int address) {
  Frame f;
  f.mp = mp;
  f.address = address;
  const SymProcedure* p = proc_at(s, address);
  f.proc = p ? p->id : -1;
  f.mark = last_mark(m, p, address);
  return f;
}

}  // namespace

// Subranges resolved to what they are a range of.
const SymType* resolved_type(const Symbols& s, int type) {
  const SymType* t = find_type(s, type);
  // The step limit ends a chain of subranges that leads back to itself. A type that is still a
  // subrange afterwards counts as unknown and gives null.
  for (int i = 0; t != nullptr && t->kind == TypeKind::kSubrange && i < kMaxDepth; ++i) {
    t = find_type(s, t->base);
  }
  return t != nullptr && t->kind == TypeKind::kSubrange ? nullptr : t;
}

// A subrange is not accepted here, so callers resolve the type first.
bool is_ordinal(const SymType* t) {
  return t != nullptr && (t->kind == TypeKind::kInteger || t->kind == TypeKind::kChar ||
                          t->kind == TypeKind::kBoolean || t->kind == TypeKind::kEnum);
}

// On false the value is left untouched. Characters and booleans take one byte and the other
// ordinals two, the same widths that value_size gives; the two must agree, or the check for
// undefined bytes would look at the wrong ones.
bool read_ordinal(const Symbols& s, const Machine& m, int type, uint16_t address, long& value) {
  const SymType* t = resolved_type(s, type);
  if (!is_ordinal(t)) return false;
  if (t->kind == TypeKind::kChar) {
    value = load8(m, address);
  } else if (t->kind == TypeKind::kBoolean) {
    value = load8(m, address) != 0;
  } else {
    value = load16(m, address);
  }
  return true;
}

uint16_t pointer_target(const Machine& m, uint16_t address, bool& nil) {
  // A pointer is two 16-bit numbers, a cell index and a byte offset, and a cell has 8 bytes: cell
  // 5 with offset 3 is byte 43. Only a pair of zeros is nil.
  int cell = load16(m, address), offset = load16(m, static_cast<uint16_t>(address + 2));
  nil = cell == 0 && offset == 0;
  return static_cast<uint16_t>(cell * 8 + offset);
}

namespace {

// --- value text -----------------------------------------------------------------------

struct Writer {
  const Symbols& s;
  const Machine& m;
  // The limit is soft. The loops look at full() between elements, so the text may run past it, and
  // format_value cuts it at the end.
  size_t limit;
  std::string out;
  // Full means longer than the limit, not equal to it, so a text that just fits is finished and
  // gets no dots.
  bool full() const { return out.size() > limit; }
};

void put_real(std::string& out, double d) {
  if (std::isnan(d)) {
    out += "NaN";
    return;
  }
  if (std::isinf(d)) {
    out += d < 0 ? "-Inf" : "Inf";
    return;
  }
  char text[40];
  // Takes the fewest digits that read back as the same number, so 0.1 prints as 0.1. Seventeen
  // digits are enough for every double, so the loop ends with an exact text.
  for (int precision = 1; precision <= 17; ++precision) {
    std::snprintf(text, sizeof text, "%.*g", precision, d);
    if (std::strtod(text, nullptr) == d) break;
  }
  out += text;
  std::string_view t(text);
  // A whole number would look like an integer: 3 becomes 3.0, while 1e+20 already shows what it
  // is.
  if (t.find_first_of(".e") == std::string_view::npos) out += ".0";
}

// Printable ASCII inside quotes, every other code as #n, so nothing reaches a screen raw.
void put_chars_quoted(std::string& out, const uint8_t* bytes, long n) {
  // Tracks whether a quote is open, so that runs of printable characters share one pair. The codes
  // for a, 10 and b give 'a'#10'b', and a quote inside the text is doubled.
  bool open = false;
  if (n == 0) out += "''";
  for (long i = 0; i < n; ++i) {
    int c = bytes[i];
    if (c >= 32 && c < 127) {
      if (!open) out += '\'';
      open = true;
      out += static_cast<char>(c);
      if (c == '\'') out += '\'';
    } else {
      if (open) out += '\'';
      open = false;
      out += '#' + std::to_string(c);
    }
  }
  if (open) out += '\'';
}

// The type must already be resolved, since a subrange would fall through to a plain number. An
// enumeration value without a constant is shown as its number in parentheses, so it cannot pass
// for a name.
void put_ordinal(std::string& out, const SymType* t, long v) {
  if (t == nullptr) {
    out += std::to_string(v);
  } else if (t->kind == TypeKind::kChar) {
    uint8_t c = static_cast<uint8_t>(v);
    put_chars_quoted(out, &c, 1);
  } else if (t->kind == TypeKind::kBoolean) {
    out += v != 0 ? "true" : "false";
  } else if (t->kind == TypeKind::kEnum) {
    if (v >= 0 && v < static_cast<long>(t->names.size())) {
      out += t->names[v];
    } else {
      out += "(" + std::to_string(v) + ")";
    }
  } else {
    out += std::to_string(v);
  }
}

// Needed ahead of its body because arrays and records print their parts through it, and it prints
// arrays and records through them.
void put_value(Writer& w, int type, uint16_t address, int depth);

void put_set(Writer& w, const SymType& t, uint16_t address) {
  // Bit e of the 64-bit word stands for the member with ordinal e.
  uint64_t bits = load64(w.m, address);
  const SymType* base = resolved_type(w.s, t.base);
  w.out += '[';
  bool first = true;
  // The header has no increment because both ways through the body move e on, by one over a
  // missing member or past a whole run.
  for (int e = 0; e < 64 && !w.full();) {
    if (!(bits >> e & 1)) {
      ++e;
      continue;
    }
    int last = e;
    while (last + 1 < 64 && (bits >> (last + 1) & 1)) ++last;
    if (!first) w.out += ", ";
    first = false;
    put_ordinal(w.out, base, e);
    // Three or more neighbours become a range and two are listed singly, so members 1, 2, 3, 5 and
    // 6 print as [1..3, 5, 6].
    if (last >= e + 2) {
      w.out += "..";
      put_ordinal(w.out, base, last);
    } else if (last == e + 1) {
      w.out += ", ";
      put_ordinal(w.out, base, last);
    }
    e = last + 1;
  }
  w.out += ']';
}

void put_array(Writer& w, const SymType& t, uint16_t address, int depth) {
  const SymType* elem = resolved_type(w.s, t.elem);
  // Both bounds belong to the array, so 1..10 has 10 elements. Bounds the wrong way round count as
  // an empty array.
  long count = t.hi - t.lo + 1;
  if (count < 0) count = 0;
  if (elem != nullptr && elem->kind == TypeKind::kChar && t.stride == 1 && count <= 65536) {
    // A character string: its text, cut early so that a long one costs no more than it shows.
    long shown = std::min<long>(count, static_cast<long>(w.limit) + 1);
    // One character more than the limit may be taken, which makes the text overrun, so that
    // format_value ends it with dots.
    std::string bytes(static_cast<size_t>(shown), '\0');
    for (long i = 0; i < shown; ++i) bytes[i] = static_cast<char>(load8(w.m, address + i));
    put_chars_quoted(w.out, reinterpret_cast<const uint8_t*>(bytes.data()), shown);
    return;
  }
  w.out += '(';
  for (long i = 0; i < count && !w.full(); ++i) {
    if (i > 0) w.out += ", ";
    // The element's declared type is passed, not the resolved one, and put_value resolves it
    // again. The added depth stops types that contain themselves.
    put_value(w, t.elem, static_cast<uint16_t>(address + i * t.stride), depth + 1);
  }
  w.out += ')';
}

// Whether the fields of variant arm `id` hold the record's value: its part's tag says so, or
// the part has no tag; and so for the arm that holds its part.
bool arm_active(Writer& w, const SymType& t, uint16_t address, int id, int depth) {
  // The fixed part is always there, and it also ends the climb from arm to parent.
  if (id == 0) return true;
  // Malformed parents could form a circle, which this limit breaks.
  if (depth > kMaxDepth) return false;
  const SymVariant* arm = nullptr;
  for (const SymVariant& v : t.variants) {
    if (v.id == id) arm = &v;
  }
  // An arm nested in an inactive arm is inactive whatever its own tag says.
  if (arm == nullptr || !arm_active(w, t, address, arm->parent, depth + 1)) return false;
  if (arm->tag.empty()) return true;
  for (const SymField& f : t.fields) {
    long value = 0;
    // The tag field lies in the part that encloses the variant part, so its variant must be the
    // arm's parent. The name alone could match a field of the same name elsewhere in the record.
    if (f.variant == arm->parent && same_name(f.name, arm->tag) &&
        read_ordinal(w.s, w.m, f.type, static_cast<uint16_t>(address + f.offset), value)) {
      for (long label : arm->labels) {
        if (label == value) return true;
      }
      return false;
    }
  }
  // A tag that is not found, or is not of an ordinal type, cannot rule the arm out, so its fields
  // are shown.
  return true;
}

void put_record(Writer& w, const SymType& t, uint16_t address, int depth) {
  w.out += '(';
  bool first = true;
  for (const SymField& f : t.fields) {
    if (w.full()) break;
    // The depth passed here counts nested arms, not nested types, so it starts again at 0 for each
    // field.
    if (!arm_active(w, t, address, f.variant, 0)) continue;
    if (!first) w.out += ", ";
    first = false;
    w.out += f.name;
    w.out += ": ";
    put_value(w, f.type, static_cast<uint16_t>(address + f.offset), depth + 1);
  }
  w.out += ')';
}

// How many of the n bytes at `address` hold a value; all of them where nothing is checked.
int defined_count(const Machine& m, uint16_t address, int n) {
  // Without the map nothing can be told to be undefined, so every byte counts as holding a value.
  if (m.defined == nullptr) return n;
  int k = 0;
  for (int i = 0; i < n; ++i) {
    uint16_t b = static_cast<uint16_t>(address + i);
    // The map has one bit for each byte of the store: address 13 is bit 5 of map byte 1. A clear
    // bit means the byte holds a value, hence the negation.
    k += !(m.defined[b >> 3] >> (b & 7) & 1);  // the bits are inverted
  }
  return k;
}

// The bytes a value of the type takes; 0 where it is not known.
int value_size(const SymType& t) {
  switch (t.kind) {
    case TypeKind::kInteger: return 2;
    case TypeKind::kReal:
    case TypeKind::kSet: return 8;
    case TypeKind::kChar:
    case TypeKind::kBoolean: return 1;
    case TypeKind::kEnum: return 2;
    case TypeKind::kPointer: return 4;
    // Structures and strings take the size recorded in the type, which conformant_instance works
    // out itself for the arrays it makes.
    default: return t.size;
  }
}

// Every value and every part of one passes through here, so the depth limit and the test for
// undefined bytes apply at each level.
void put_value(Writer& w, int type, uint16_t address, int depth) {
  const SymType* t = resolved_type(w.s, type);
  if (t == nullptr || depth > kMaxDepth) {
    w.out += '?';
    return;
  }
  // A scalar with any byte undefined, or a structure with none defined, reads "undefined"; a
  // structure partly defined shows its parts.
  if (int n = value_size(*t); n > 0 && t->kind != TypeKind::kText && t->kind != TypeKind::kFile) {
    int k = defined_count(w.m, address, n);
    bool structured = t->kind == TypeKind::kArray || t->kind == TypeKind::kRecord;
    if (structured ? k == 0 : k < n) {
      w.out += "undefined";
      return;
    }
  }
  switch (t->kind) {
    case TypeKind::kInteger:
    case TypeKind::kChar:
    case TypeKind::kBoolean:
    case TypeKind::kEnum: {
      long v = 0;
      // The result can be ignored: these four kinds are exactly the ones is_ordinal accepts, so v
      // is always set.
      read_ordinal(w.s, w.m, t->number, address, v);
      put_ordinal(w.out, t, v);
      break;
    }
    case TypeKind::kReal: put_real(w.out, load_real(w.m, address)); break;
    case TypeKind::kSet: put_set(w, *t, address); break;
    case TypeKind::kArray: put_array(w, *t, address, depth); break;
    case TypeKind::kRecord: put_record(w, *t, address, depth); break;
    case TypeKind::kPointer: {
      bool nil = false;
      uint16_t target = pointer_target(w.m, address, nil);
      // The target is shown as a byte address in the store and is not followed, so linked data
      // cannot make the text run on.
      w.out += nil ? "nil" : "@" + std::to_string(target);
      break;
    }
    case TypeKind::kString: {
      // As with character arrays, one character beyond the limit is enough to make format_value
      // shorten the text.
      long n = std::min<long>(t->length, static_cast<long>(w.limit) + 1);
      std::string bytes(static_cast<size_t>(std::max<long>(n, 0)), '\0');
      for (long i = 0; i < n; ++i) bytes[i] = static_cast<char>(load8(w.m, address + i));
      put_chars_quoted(w.out, reinterpret_cast<const uint8_t*>(bytes.data()), n);
      break;
    }
    case TypeKind::kText: w.out += "text"; break;
    case TypeKind::kFile: w.out += "file"; break;
    default: w.out += '?';
  }
}

// --- type text ------------------------------------------------------------------------

}  // namespace

// Resolving the base first lets the bounds of a subrange of an enumeration print as constant names
// instead of numbers.
std::string ordinal_text(const Symbols& s, int base, long v) {
  std::string out;
  put_ordinal(out, resolved_type(s, base), v);
  return out;
}

namespace {

std::string type_text_at(const Symbols& s, int type, int depth) {
  // The type is looked up without resolving subranges, because their bounds are what should be
  // shown. A declared name wins over any structure.
  const SymType* t = find_type(s, type);
  if (t == nullptr || depth > kMaxDepth) return "?";
  if (!t->name.empty()) return t->name;
  switch (t->kind) {
    case TypeKind::kInteger: return "integer";
    case TypeKind::kReal: return "real";
    case TypeKind::kBoolean: return "boolean";
    case TypeKind::kChar: return "char";
    case TypeKind::kText: return "text";
    case TypeKind::kString: return "string";
    case TypeKind::kEnum: {
      std::string out = "(";
      for (size_t i = 0; i < t->names.size(); ++i) out += (i ? ", " : "") + t->names[i];
      return out + ")";
    }
    case TypeKind::kSubrange:
      return ordinal_text(s, t->base, t->lo) + ".." + ordinal_text(s, t->base, t->hi);
    case TypeKind::kArray: {
      std::string out = t->packed ? "packed array [" : "array [";
      out += type_text_at(s, t->index, depth + 1);
      const SymType* e = find_type(s, t->elem);
      // array [a] of array [b] of x reads as array [a, b] of x
      int d = depth;
      // Only a nameless, unpacked inner array is folded in; a named or packed one is written out
      // as the element type. The counter d carries on from the depth, so a circle of arrays ends
      // too.
      while (e != nullptr && e->kind == TypeKind::kArray && e->name.empty() && !e->packed &&
             ++d <= kMaxDepth) {
        out += ", " + type_text_at(s, e->index, d + 1);
        // Moving t along with e means that t->elem after the loop is the element type of the
        // innermost array folded in.
        t = e;
        e = find_type(s, e->elem);
      }
      return out + "] of " + type_text_at(s, t->elem, d + 1);
    }
    // The fields are left out, which also ends the recursion for a record that holds a pointer to
    // its own type.
    case TypeKind::kRecord: return t->packed ? "packed record" : "record";
    case TypeKind::kPointer: return "^" + type_text_at(s, t->target, depth + 1);
    case TypeKind::kSet: return "set of " + type_text_at(s, t->base, depth + 1);
    case TypeKind::kFile: return "file of " + type_text_at(s, t->target, depth + 1);
    default: return "?";
  }
}

// --- paths ----------------------------------------------------------------------------

struct PathReader {
  const Symbols& s;
  const Machine& m;
  const Frame& frame;
  std::string_view text;
  // The reading position is shared by path_at and index_value, which call each other and each go
  // on where the other stopped.
  size_t at = 0;

  void skip() {
    while (at < text.size() && text[at] == ' ') ++at;
  }
  // When the character does not match, only spaces have been passed, so callers can try one
  // character after another.
  bool take(char c) {
    skip();
    if (at < text.size() && text[at] == c) {
      ++at;
      return true;
    }
    return false;
  }
  // Gives an empty view, with only spaces passed, when no letter or underscore comes next. A digit
  // may follow but not begin a name.
  std::string_view name() {
    skip();
    size_t start = at;
    if (at < text.size() &&
        (std::isalpha(static_cast<unsigned char>(text[at])) || text[at] == '_')) {
      while (at < text.size() &&
             (std::isalnum(static_cast<unsigned char>(text[at])) || text[at] == '_')) {
        ++at;
      }
    }
    return text.substr(start, at - start);
  }
};

Location failure(std::string error) {
  Location l;
  l.error = std::move(error);
  return l;
}

}  // namespace

const SymVariable* visible_variable(const Symbols& s, const Frame& frame, std::string_view name) {
  const SymProcedure* p = find_proc(s, frame.proc);
  // Climbs from the frame's procedure through its parents, so an inner variable hides an outer one
  // of the same name. The count of steps guards against parents that form a circle.
  for (int i = 0; p != nullptr && i <= kMaxDepth * 8; ++i) {
    for (int k : p->variables) {
      const SymVariable& v = s.variables[k];
      // Routine parameters are found as well; variable_location is what turns them down, with a
      // message of its own.
      if (same_name(v.name, name)) return &v;
    }
    if (p->id == 0) break;
    p = find_proc(s, p->parent);
  }
  if (frame.proc != 0 && find_proc(s, frame.proc) == nullptr) {
    // Code outside every procedure sees the program's variables.
    if (const SymProcedure* main = find_proc(s, 0)) {
      for (int k : main->variables) {
        if (same_name(s.variables[k].name, name)) return &s.variables[k];
      }
    }
  }
  return nullptr;
}

namespace {

// Declared early because an index may itself be a path, as in a[b[i]].
Location path_at(PathReader& r, int depth);

// One index: a number, a character, an enumeration constant, or a path of an ordinal type.
bool index_value(PathReader& r, long& value, std::string& error, int depth) {
  r.skip();
  std::string_view t = r.text;
  if (r.at < t.size() &&
      (std::isdigit(static_cast<unsigned char>(t[r.at])) || t[r.at] == '-' || t[r.at] == '+')) {
    // The sign is taken along here, and a sign with no digits after it is turned down below.
    size_t start = r.at++;
    while (r.at < t.size() && std::isdigit(static_cast<unsigned char>(t[r.at]))) ++r.at;
    std::string digits(t.substr(start, r.at - start));
    char* end = nullptr;
    value = std::strtol(digits.c_str(), &end, 10);
    if (end == digits.c_str() || *end != '\0' || digits == "-" || digits == "+") {
      error = "bad number " + digits;
      return false;
    }
    return true;
  }
  // A character is exactly three places long, quote, character, quote, and its code is the index:
  // 'a' gives 97. The cast keeps codes above 127 from turning negative.
  if (r.at + 2 < t.size() && t[r.at] == '\'' && t[r.at + 2] == '\'') {
    value = static_cast<unsigned char>(t[r.at + 1]);
    r.at += 3;
    return true;
  }
  // Remembered so that path_at can read the name again from its start if it turns out to be a
  // variable.
  size_t start = r.at;
  std::string_view name = r.name();
  if (name.empty()) {
    error = "index expected";
    return false;
  }
  // A visible variable takes precedence, so true, false and enumeration constants are tried only
  // for names that no variable has.
  if (visible_variable(r.s, r.frame, name) == nullptr) {
    if (same_name(name, "true") || same_name(name, "false")) {
      value = same_name(name, "true");
      return true;
    }
    // The types are searched in number order, and the first enumeration with a constant of this
    // name gives the ordinal.
    for (const SymType& type : r.s.types) {
      for (size_t k = 0; type.kind == TypeKind::kEnum && k < type.names.size(); ++k) {
        if (same_name(type.names[k], name)) {
          value = static_cast<long>(k);
          return true;
        }
      }
    }
  }
  r.at = start;
  // The nested path stops at the comma or bracket that ends this index, leaving it for the caller.
  // The added depth bounds indexes within indexes.
  Location l = path_at(r, depth + 1);
  if (!l.ok) {
    error = l.error;
    return false;
  }
  if (!read_ordinal(r.s, r.m, l.type, l.address, value)) {
    error = std::string(name) + " is not of an ordinal type";
    return false;
  }
  return true;
}

// Starts from the named variable and applies one suffix after another, each moving the address and
// changing the type to that of the part reached. Any failure returns at once with its message.
Location path_at(PathReader& r, int depth) {
  if (depth > kMaxDepth) return failure("path too deep");
  std::string_view name = r.name();
  if (name.empty()) return failure("variable name expected");
  const SymVariable* v = visible_variable(r.s, r.frame, name);
  if (v == nullptr) return failure("unknown name " + std::string(name));
  Location l = variable_location(r.s, r.m, r.frame, *v);
  while (l.ok) {
    r.skip();
    // A bracket or comma may belong to an enclosing index, so it ends the path without an error
    // here; evaluate_path rejects one left over at the outermost level.
    if (r.at >= r.text.size() || r.text[r.at] == ']' || r.text[r.at] == ',') break;
    const SymType* t = find_type(r.s, l.type);
    if (r.take('[')) {
      do {
        // The type is fetched again for each index, because a[i, j] means a[i][j] and the second
        // index applies to the element type of the first.
        t = find_type(r.s, l.type);
        if (t == nullptr || t->kind != TypeKind::kArray) return failure("not an array");
        long i = 0;
        std::string error;
        if (!index_value(r, i, error, depth)) return failure(error);
        // Checked before the address is formed, so a path cannot step out of the array into
        // neighbouring storage.
        if (i < t->lo || i > t->hi) {
          return failure("index " + ordinal_text(r.s, t->index, i) + " out of " +
                         ordinal_text(r.s, t->index, t->lo) + ".." +
                         ordinal_text(r.s, t->index, t->hi));
        }
        // The distance counts from the lower bound: for an array from 1 with a stride of 2, index
        // 4 adds 6 bytes.
        l.address = static_cast<uint16_t>(l.address + (i - t->lo) * t->stride);
        l.type = t->elem;
      } while (r.take(','));
      if (!r.take(']')) return failure("] expected");
    } else if (r.take('.')) {
      std::string_view field = r.name();
      if (t == nullptr || t->kind != TypeKind::kRecord) return failure("not a record");
      const SymField* found = nullptr;
      for (const SymField& f : t->fields) {
        if (same_name(f.name, field)) found = &f;
        if (found) break;
      }
      if (found == nullptr) return failure("no field " + std::string(field));
      l.address = static_cast<uint16_t>(l.address + found->offset);
      l.type = found->type;
    } else if (r.take('^')) {
      if (t != nullptr && t->kind == TypeKind::kFile) {
        l.type = t->target;  // the buffer variable lies at the file variable
        continue;
      }
      if (t == nullptr || t->kind != TypeKind::kPointer) return failure("not a pointer");
      bool nil = false;
      l.address = pointer_target(r.m, l.address, nil);
      // The address is already overwritten by now, but failure returns a fresh Location, so the
      // nil target is never used.
      if (nil) return failure("nil pointer");
      l.type = t->target;
    } else {
      return failure("unexpected " + std::string(1, r.text[r.at]));
    }
  }
  return l;
}

}  // namespace

std::string real_text(double d) {
  std::string out;
  put_real(out, d);
  return out;
}

std::vector<Frame> call_stack(const Symbols& s, const Machine& m, int limit) {
  std::vector<Frame> frames;
  Frame f = frame_at(s, m, m.mp, m.pc - 1);
  // The frame is stored before the tests that may end the walk, so the innermost one is included
  // even when its links are unusable. The list runs from the innermost frame outwards.
  while (static_cast<int>(frames.size()) < limit) {
    frames.push_back(f);
    if (f.mp == 0 || f.proc == 0 || !valid_mark(f.mp)) break;
    // Cell mp + 2 holds the caller's mark and mp + 4 the return address. Since each caller must
    // lie strictly lower, the walk ends even on a damaged stack.
    int16_t caller = W(m, f.mp + 2, 0);
    int return_address = W(m, f.mp + 4, 0);
    // The stack grows upwards: a caller's mark lies below its callee's.
    if (caller < 0 || caller >= f.mp || return_address < 1 || return_address > kCodeRecords) break;
    // The return address is the instruction after the call, so one less lies in the call itself,
    // and the frame is placed in the calling procedure even when the call is its last instruction.
    f = frame_at(s, m, caller, return_address - 1);
  }
  return frames;
}

Frame current_frame(const Symbols& s, const Machine& m) {
  return frame_at(s, m, m.mp, m.pc - 1);
}

// Finds the cell index of the frame that holds the variables of `proc` as seen from the given
// frame. It follows the chain of enclosing procedures, not of callers, and gives -1 when `proc`
// does not enclose the frame's procedure.
int frame_of(const Symbols& s, const Machine& m, const Frame& frame, int proc) {
  if (proc == 0) return 0;
  const SymProcedure* p = find_proc(s, frame.proc);
  long x = frame.mp;
  for (int i = 0; p != nullptr && i <= kMaxDepth * 8; ++i) {
    if (p->id == proc) return static_cast<int>(x);
    if (p->id == 0 || !valid_mark(x)) return -1;
    // Cell mp + 1 links to the frame of the enclosing procedure. The link and the parent must
    // advance together, so that x is always the mark of a frame of p.
    x = W(m, static_cast<int>(x) + 1, 0);
    p = find_proc(s, p->parent);
  }
  return -1;
}

namespace {

// The array a conformant parameter holds, of the schema's dimension `schema.conformant`: its
// bounds and element size read from the descriptor at byte d (after the parameter's cell),
// those of the dimensions inside it too. Each array is made once; past a bound on how many there
// are, the schema itself (no elements) stands for it.
int conformant_instance(const Symbols& s, const Machine& m, const SymType& schema, uint16_t d) {
  constexpr size_t kMostInstances = 4096;
  SymType t = schema;
  // The copy is a definite array, no longer a schema, so it must not be taken for one when it is
  // looked up later.
  t.conformant = -1;
  // Each dimension takes three 8-byte cells: lower bound, upper bound, element size. Dimension 2
  // therefore starts 48 bytes after d.
  const uint16_t at = static_cast<uint16_t>(d + 24 * schema.conformant);
  t.lo = load16(m, at);
  t.hi = load16(m, static_cast<uint16_t>(at + 8));
  t.stride = std::max<int>(0, load16(m, static_cast<uint16_t>(at + 16)));
  // An inner dimension is made first, so that t.elem is final before the comparison below. The
  // same d is passed on because offsets count from the first dimension, and requiring a higher
  // dimension each time makes the recursion end.
  if (const SymType* e = find_type(s, schema.elem); e && e->conformant > schema.conformant)
    t.elem = conformant_instance(s, m, *e, d);
  const long count = std::max(0L, t.hi - t.lo + 1);
  // The cap keeps the size within what a 16-bit address can span, whatever the descriptor holds.
  t.size = static_cast<int>(std::min(65535L, count * t.stride));
  // An equal array made earlier is used again, so asking for the same parameter repeatedly does
  // not fill the table. Inner arrays are shared in the same way, which is why comparing their
  // numbers is enough.
  for (size_t k = 0; k < s.instances.size(); ++k) {
    const SymType& x = s.instances[k];
    if (x.index == t.index && x.elem == t.elem && x.lo == t.lo && x.hi == t.hi &&
        x.stride == t.stride && x.packed == t.packed)
      return kInstanceTypes + static_cast<int>(k);
  }
  if (s.instances.size() >= kMostInstances) return schema.number;
  t.number = kInstanceTypes + static_cast<int>(s.instances.size());
  // Adding at the end of a deque leaves references to its elements valid, so type pointers from
  // find_type survive this; a vector would break them.
  s.instances.push_back(t);
  return t.number;
}

}  // namespace

Location variable_location(const Symbols& s, const Machine& m, const Frame& frame,
                           const SymVariable& v) {
  if (v.mode == VarMode::kRoutine) return failure(v.name + " is a routine parameter");
  // The variable may belong to an enclosing procedure, so its own frame is looked up first,
  // starting from the given one.
  int f = frame_of(s, m, frame, v.proc);
  if (f < 0) return failure(v.name + " is not active");
  Location l;
  l.ok = true;
  l.type = v.type;
  // Frames are counted in cells and offsets in bytes: frame 10 with offset 40 is byte 120.
  l.address = static_cast<uint16_t>(f * 8 + v.offset);
  if (v.mode == VarMode::kRef) {
    // The cell there holds the variable's address: cell index, then byte offset.
    uint16_t at = l.address;
    l.address = static_cast<uint16_t>(load16(m, at) * 8 + load16(m, static_cast<uint16_t>(at + 2)));
    const SymType* t = find_type(s, v.type);
    // A parameter's own type is the outermost dimension, number 0. Its descriptor starts in the
    // cell after the reference, 8 bytes on.
    if (t && t->conformant == 0)
      l.type = conformant_instance(s, m, *t, static_cast<uint16_t>(at + 8));
  }
  return l;
}

// Gives only the frame's own variables, not those of enclosing procedures, as pointers into
// s.variables.
std::vector<const SymVariable*> frame_variables(const Symbols& s, const Frame& frame) {
  std::vector<const SymVariable*> out;
  if (const SymProcedure* p = find_proc(s, frame.proc)) {
    for (int k : p->variables) out.push_back(&s.variables[k]);
  }
  return out;
}

Location evaluate_path(const Symbols& s, const Machine& m, const Frame& frame,
                       std::string_view path) {
  PathReader r{s, m, frame, path};
  Location l = path_at(r, 0);
  if (l.ok) {
    r.skip();
    // The path must use up the whole text, so "a]" fails here although path_at stopped at the
    // bracket without complaint.
    if (r.at < path.size()) return failure("unexpected " + std::string(1, path[r.at]));
  }
  return l;
}

std::string format_value(const Symbols& s, const Machine& m, int type, uint16_t address,
                         int limit) {
  // Three characters go to the dots, so a limit of 4 leaves room for at least one of the value.
  if (limit < 4) limit = 4;
  Writer w{s, m, static_cast<size_t>(limit), {}};
  put_value(w, type, address, 0);
  if (w.out.size() > w.limit) {
    // With a limit of 10, a text of 14 characters keeps its first 7 and gets the three dots.
    w.out.resize(w.limit - 3);
    w.out += "...";
  }
  return w.out;
}

std::string type_text(const Symbols& s, int type) {
  return type_text_at(s, type, 0);
}

namespace {

// The path below a value of the type at `base` to the scalar that holds byte `address`.
void put_path_to(const Symbols& s, int type, uint16_t base, uint16_t address, std::string& out,
                 int depth) {
  const SymType* t = resolved_type(s, type);
  if (t == nullptr || depth > kMaxDepth) return;
  // The distance is taken modulo 65536, like the addresses themselves; name_at has already made
  // sure that the byte lies inside the outermost value.
  int within = static_cast<uint16_t>(address - base);
  if (t->kind == TypeKind::kArray && t->stride > 0) {
    // For an array from 1 with a stride of 2, byte 5 falls in element number 2 counted from 0,
    // which is written [3].
    long i = within / t->stride;
    if (i > t->hi - t->lo) return;
    out += '[' + ordinal_text(s, t->index, t->lo + i) + ']';
    put_path_to(s, t->elem, static_cast<uint16_t>(base + i * t->stride), address, out, depth + 1);
  } else if (t->kind == TypeKind::kRecord) {
    for (const SymField& f : t->fields) {
      const SymType* ft = resolved_type(s, f.type);
      int size = ft != nullptr ? value_size(*ft) : 0;
      // Arms of a variant part may overlap, and the first field in declaration order that covers
      // the byte gives the name. A byte that no field covers leaves the path at the record.
      if (within < f.offset || within >= f.offset + size) continue;
      out += '.' + f.name;
      put_path_to(s, f.type, static_cast<uint16_t>(base + f.offset), address, out, depth + 1);
      return;
    }
  }
}

}  // namespace

std::string name_at(const Symbols& s, const Machine& m, uint16_t address) {
  const std::vector<Frame> frames = call_stack(s, m);
  // A variable that holds the byte, else the target of a pointer variable (p^.key).
  for (int through_pointer = 0; through_pointer < 2; ++through_pointer) {
    // All frames are searched for a direct holder before any pointer is followed, innermost first,
    // so a plain variable is preferred to a longer name through a pointer.
    for (const Frame& f : frames) {
      for (const SymVariable* v : frame_variables(s, f)) {
        Location l = variable_location(s, m, f, *v);
        const SymType* t = l.ok ? resolved_type(s, l.type) : nullptr;
        if (t == nullptr) continue;
        std::string out = v->name;
        if (through_pointer) {
          bool nil = false;
          if (t->kind != TypeKind::kPointer) continue;
          l.address = pointer_target(m, l.address, nil);
          l.type = t->target;
          t = resolved_type(s, l.type);
          if (nil || t == nullptr) continue;
          out += '^';
        }
        int size = value_size(*t);
        // One comparison tests both ends: for address 100 and a variable at 104 the 16-bit
        // difference is 65532, which is beyond the size.
        if (size <= 0 || static_cast<uint16_t>(address - l.address) >= size) continue;
        put_path_to(s, l.type, l.address, address, out, 0);
        return out;
      }
    }
  }
  return {};
}

}  // namespace zuvu
