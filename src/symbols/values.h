// Program values read from the machine's store through the debug symbols: the active frames,
// where a variable lies, variable paths such as a[i].next^.key, and values as Pascal text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "machine/machine.h"
#include "symbols/symbols.h"

namespace zuvu {

struct Frame {
  int proc = -1;    // procedure id (0 the main program); -1 when no procedure holds the address
  int16_t mp = 0;   // cell index of the activation's mark
  int address = 0;  // code address running in this frame (callers: their call instruction)
  int mark = -1;    // the last source-line mark at or before `address` in the procedure, or -1
};

// The active frames, innermost first, along the dynamic links and return addresses, ending
// with the main program's. A chain that leaves the store or loops ends the list.
std::vector<Frame> call_stack(const Symbols& s, const Machine& m, int limit = 256);
// The innermost frame alone.
Frame current_frame(const Symbols& s, const Machine& m);
// The mark (cell index) of the activation of `proc` seen from `frame` along the static links;
// -1 when `proc` is neither the frame's procedure nor one that encloses it.
int frame_of(const Symbols& s, const Machine& m, const Frame& frame, int proc);

struct Location {
  bool ok = false;
  uint16_t address = 0;  // byte address of the value
  int type = 0;
  std::string error;  // why not, when !ok
};

// Where a variable of the frame's procedure or of one enclosing it lies; var parameters are
// followed to their variable.
Location variable_location(const Symbols& s, const Machine& m, const Frame& frame,
                           const SymVariable& v);
// The frame's procedure's own variables (parameters first, then locals and a function result).
std::vector<const SymVariable*> frame_variables(const Symbols& s, const Frame& frame);
// A variable path: name { [index {, index}] | .field | ^ }, an index being an integer, a
// character in quotes, an enumeration constant or a path of an ordinal type. Names are looked
// up in the frame's procedure, then the procedures around it, then the program.
Location evaluate_path(const Symbols& s, const Machine& m, const Frame& frame,
                       std::string_view path);

// The value of the type at the address as Pascal text, cut to at most `limit` bytes with "...".
std::string format_value(const Symbols& s, const Machine& m, int type, uint16_t address,
                         int limit = 240);
// Subranges resolved to what they are a range of; null when unknown.
const SymType* resolved_type(const Symbols& s, int type);
bool is_ordinal(const SymType* t);
// The ordinal value of the type at the address; false when the type is not ordinal.
bool read_ordinal(const Symbols& s, const Machine& m, int type, uint16_t address, long& value);
// Where the pointer at the address points; `nil` tells whether it is nil.
uint16_t pointer_target(const Machine& m, uint16_t address, bool& nil);
// A name as Pascal sees it from the frame: its procedure's, an enclosing one's or the program's.
const SymVariable* visible_variable(const Symbols& s, const Frame& frame, std::string_view name);
// An ordinal value of the type (a subrange's base decides) as Pascal text.
std::string ordinal_text(const Symbols& s, int type, long v);
// A real as the shortest text that reads back as the same value.
std::string real_text(double d);
// The variable, field or element that holds the byte at `address` as a path ("count", "r.key",
// "a[3]"), looked for in the active frames innermost first; empty when none holds it.
std::string name_at(const Symbols& s, const Machine& m, uint16_t address);

// The type as Pascal text: its declared name if known, else its structure.
std::string type_text(const Symbols& s, int type);

}  // namespace zuvu
