/*
 * Answers questions about a type by switching on its kind: whether it holds a file, what range its
 * values have, which instruction letter it takes and how messages show it. ordinal_bounds looks at
 * the type itself, so that a subrange keeps its own limits, while type_letter and ordinal_text go
 * through host() and treat a subrange like its host. Nothing here changes a type.
 */
#include "compiler/types.h"

namespace zuvu::pc {

// Pointers are not followed, so the recursion ends even for a record that points to its own type.
bool contains_file(const Type* t) {
  switch (t->kind) {
    case Kind::kText:
    case Kind::kFile: return true;
    case Kind::kArray: return contains_file(t->base);
    case Kind::kRecord:
      for (const Field& f : t->fields)
        if (contains_file(f.type)) return true;
      return false;
    default: return false;
  }
}

void ordinal_bounds(const Type* t, long long& lo, long long& hi) {
  switch (t->kind) {
    case Kind::kSubrange:
      lo = t->lo;
      hi = t->hi;
      return;
    case Kind::kBoolean:
      lo = 0;
      hi = 1;
      return;
    case Kind::kChar:
      lo = 0;
      hi = 255;
      return;
    case Kind::kEnum:
      lo = 0;
      // Three constants give 0..2.
      hi = static_cast<long long>(t->names.size()) - 1;
      return;
    // Integer's 16-bit range, but non-ordinal kinds land here too, so callers should test
    // is_ordinal first.
    default:
      lo = -32768;
      hi = 32767;
      return;
  }
}

char type_letter(const Type* t) {
  switch (host(t)->kind) {
    case Kind::kReal: return 'r';
    case Kind::kBoolean: return 'b';
    case Kind::kChar: return 'c';
    case Kind::kPointer:
    case Kind::kNil: return 'a';
    case Kind::kSet:
    case Kind::kEmptySet: return 's';
    case Kind::kInteger:
    case Kind::kEnum: return 'i';
    // Whatever has no letter of its own, such as records, arrays and strings.
    default: return 'm';
  }
}

std::string type_name(const Type* t) {
  switch (t->kind) {
    case Kind::kInteger: return "integer";
    case Kind::kReal: return "real";
    case Kind::kBoolean: return "boolean";
    case Kind::kChar: return "char";
    case Kind::kEnum: return "an enumeration";
    case Kind::kSubrange: return "a subrange of " + type_name(t->base);
    case Kind::kArray: return is_string(t) ? "a string" : "an array";
    case Kind::kRecord: return "a record";
    case Kind::kPointer: return "a pointer";
    case Kind::kSet:
    case Kind::kEmptySet: return "a set";
    case Kind::kText: return "text";
    case Kind::kFile: return "a file";
    case Kind::kString: return "a string";
    case Kind::kNil: return "nil";
    default: return "an erroneous type";
  }
}

std::string ordinal_text(const Type* t, long long v) {
  const Type* h = host(t);
  // The range test guards the index below; a value without a name is shown as a number.
  if ((h->kind == Kind::kEnum || h->kind == Kind::kBoolean) && v >= 0 &&
      v < static_cast<long long>(h->names.size())) {
    return h->names[v];
  }
  if (h->kind == Kind::kChar) {
    // Blanks, control characters and the quote itself would be unreadable between quotes: 65 gives
    // 'A', 32 gives chr(32).
    if (v > 32 && v < 127 && v != '\'') return std::string("'") + static_cast<char>(v) + "'";
    return "chr(" + std::to_string(v) + ")";
  }
  return std::to_string(v);
}

}  // namespace zuvu::pc
