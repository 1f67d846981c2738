// The vocabulary of the debug symbol lines (docs/symbols.md), defined once: zuvu-pc's writer
// writes with it and parse_symbols reads with it, so the two cannot drift apart.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "symbols/symbols.h"

namespace zuvu::symfmt {

constexpr int kFormat = 1;  // the number on the header line "i symbols 1 ..."

// Names of the type kinds, variable modes and routine kinds as the lines spell them; the
// readers give false for a name of a later version.
const char* kind_name(TypeKind k);
bool kind_of(std::string_view name, TypeKind& k);
const char* mode_name(VarMode m);
bool mode_of(std::string_view name, VarMode& m);
const char* proc_kind_name(ProcKind k);
bool proc_kind_of(std::string_view name, ProcKind& k);
const char* range_part_name(RangePart p);
bool range_part_of(std::string_view name, RangePart& p);

// A text field: blanks, '%' and bytes that are not printable ASCII as %XX; the empty text is
// "-".
std::string encode_text(std::string_view text);
std::string decode_text(std::string_view field);

}  // namespace zuvu::symfmt
