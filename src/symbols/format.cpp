/*
 * Maps the symbol enums to their spellings and back, and escapes text into fields without blanks.
 * Each enum has one table, which name_of searches by value and value_of by spelling, so an entry
 * added there serves both directions. The public functions only choose the table; encode_text and
 * decode_text use none.
 */
#include "symbols/format.h"

#include <charconv>
#include <cstdio>

namespace zuvu::symfmt {

namespace {

template <typename T>
struct Name {
  T value;
  const char* name;
};

constexpr Name<TypeKind> kKinds[] = {
    {TypeKind::kInteger, "integer"}, {TypeKind::kReal, "real"},
    {TypeKind::kBoolean, "boolean"}, {TypeKind::kChar, "char"},
    {TypeKind::kEnum, "enum"},       {TypeKind::kSubrange, "subrange"},
    {TypeKind::kArray, "array"},     {TypeKind::kRecord, "record"},
    {TypeKind::kPointer, "pointer"}, {TypeKind::kSet, "set"},
    {TypeKind::kText, "text"},       {TypeKind::kFile, "file"},
    {TypeKind::kString, "string"},
};
constexpr Name<VarMode> kModes[] = {
    {VarMode::kLocal, "local"},   {VarMode::kValue, "value"},     {VarMode::kRef, "ref"},
    {VarMode::kResult, "result"}, {VarMode::kRoutine, "routine"},
};
constexpr Name<ProcKind> kProcKinds[] = {
    {ProcKind::kProgram, "program"},
    {ProcKind::kProcedure, "procedure"},
    {ProcKind::kFunction, "function"},
};

constexpr Name<RangePart> kRangeParts[] = {
    {RangePart::kWhole, "whole"},
    {RangePart::kElements, "elements"},
};

// Linear search; a value without an entry gives "-" rather than null.
template <typename T, size_t N>
const char* name_of(const Name<T> (&table)[N], T value) {
  for (const Name<T>& n : table) {
    if (n.value == value) return n.name;
  }
  return "-";
}

// Matching is exact and case-sensitive. On false, value keeps what the caller had in it.
template <typename T, size_t N>
bool value_of(const Name<T> (&table)[N], std::string_view name, T& value) {
  for (const Name<T>& n : table) {
    if (name == n.name) {
      value = n.value;
      return true;
    }
  }
  return false;
}

}  // namespace

const char* kind_name(TypeKind k) {
  return name_of(kKinds, k);
}
bool kind_of(std::string_view name, TypeKind& k) {
  return value_of(kKinds, name, k);
}
const char* mode_name(VarMode m) {
  return name_of(kModes, m);
}
bool mode_of(std::string_view name, VarMode& m) {
  return value_of(kModes, name, m);
}
const char* proc_kind_name(ProcKind k) {
  return name_of(kProcKinds, k);
}
bool proc_kind_of(std::string_view name, ProcKind& k) {
  return value_of(kProcKinds, name, k);
}

const char* range_part_name(RangePart p) {
  return name_of(kRangeParts, p);
}
bool range_part_of(std::string_view name, RangePart& p) {
  return value_of(kRangeParts, name, p);
}

std::string encode_text(std::string_view text) {
  std::string out;
  // Unsigned, so that a byte such as 0xE9 prints as %E9 and is not sign-extended to more digits.
  for (unsigned char c : text) {
    if (c > ' ' && c < 127 && c != '%') {
      out += static_cast<char>(c);
    } else {
      // Room for '%', two digits and the terminating NUL.
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      out += hex;
    }
  }
  return out.empty() ? "-" : out;
}

std::string decode_text(std::string_view field) {
  if (field == "-") return {};
  std::string out;
  for (size_t i = 0; i < field.size(); ++i) {
    int value = 0;
    // Both digits must be there and be consumed: "a%20b" gives "a b", while "5%" and "%4G" stay as
    // they are, since a malformed escape is copied literally.
    if (field[i] == '%' && i + 2 < field.size() &&
        std::from_chars(field.data() + i + 1, field.data() + i + 3, value, 16).ptr ==
            field.data() + i + 3) {
      out += static_cast<char>(value);
      // The loop's own increment passes the third character.
      i += 2;
    } else {
      out += field[i];
    }
  }
  return out;
}

}  // namespace zuvu::symfmt
