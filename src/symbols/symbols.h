// The debug symbols that the compiler writes into a p-code file's `i` lines, read into plain
// structs (docs/symbols.md is the format). Both debugger front ends read them through this.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace zuvu {

enum class TypeKind {
  kInteger,
  kReal,
  kBoolean,
  kChar,
  kEnum,
  kSubrange,
  kArray,
  kRecord,
  kPointer,
  kSet,
  kText,
  kFile,
  kString,
  kUnknown,
};

struct SymField {
  std::string name;
  int offset = 0;
  int type = 0;
  int variant = 0;  // 0: the fixed part; otherwise the id of a SymVariant of the same record
};

struct SymVariant {
  int id = 0;
  int parent = 0;   // 0: the fixed part holds this variant part; else the arm that does
  std::string tag;  // the tag field's name, empty when the part has none
  std::vector<long> labels;
};

struct SymType {
  int number = 0;
  TypeKind kind = TypeKind::kUnknown;
  int size = 0;
  std::string name;                // the declared name when the file gives one
  std::vector<std::string> names;  // enumeration constants by ordinal
  int base = 0;                    // subrange base, set element type
  long lo = 0, hi = 0;             // subrange bounds; array index bounds (ordinals)
  bool packed = false;
  int index = 0, elem = 0, stride = 0;  // array
  int target = 0;                       // pointer target; file element type
  int length = 0;                       // string constant
  std::vector<SymField> fields;         // record fields in declaration order
  std::vector<SymVariant> variants;
  // A conformant array schema's dimension (0 the first), or -1: the bounds and element size of
  // the array a parameter of this type holds are in its frame, after the parameter's cell.
  int conformant = -1;
};

enum class VarMode { kLocal, kValue, kRef, kResult, kRoutine };

struct SymVariable {
  int proc = 0;
  VarMode mode = VarMode::kLocal;
  std::string name;
  int offset = 0;  // byte offset in the procedure's frame
  int type = 0;
};

enum class ProcKind { kProgram, kProcedure, kFunction };

struct SymProcedure {
  int id = -1;  // -1: no record with this id was read
  std::string name;
  ProcKind kind = ProcKind::kProcedure;
  int level = 0;
  int parent = -1;
  int entry = 0, body = 0, end = 0, frame = 0, result = 0;
  int begin_line = 0;          // the line of the body's begin; 0 when the file does not say
  std::vector<int> variables;  // indices into Symbols::variables, declaration order
};

// Where a statement's code starts, and where the statement stands in the source.
struct SymStatement {
  int address = 0, line = 0, column = 0;
};

// What the check instruction at `address` checks: `kind` (index, value, mod, division,
// pointer, or one of a later version), the checked value's type (0: integer), its bounds and the
// variable or expression as written.
struct SymCheck {
  int address = 0, line = 0, column = 0;
  std::string kind;
  int type = 0;
  long lo = 0, hi = 0;
  std::string text;
};

// A range the compiled code relies on a variable's value lying in (a check it left out where
// it proved the value could not fail it): the variable `offset` of procedure `proc` (as its
// SymVariable), itself or every integer element of it, while any active frame runs code from
// `from` to before `to`, or for the whole run (`from` -1). A debugger refuses to set a value
// outside it.
enum class RangePart { kWhole, kElements };

struct SymRange {
  int proc = 0, offset = 0;
  RangePart part = RangePart::kWhole;
  long lo = 0, hi = 0;
  int from = -1, to = -1;
};

struct Symbols {
  bool present = false;  // the file starts with a symbols header of a format we read
  int format = 0;
  std::string compiler;
  std::string checksum;             // as written, "fnv1a64:" and 16 hex digits
  std::string path;                 // the source as named on the compiler's command line
  std::string absolute;             // its absolute path
  std::vector<SymType> types;       // by type number; entry 0 unused
  std::vector<SymProcedure> procs;  // by procedure id; 0 is the main program
  std::vector<SymVariable> variables;
  std::vector<SymStatement> statements;  // by code address
  std::vector<SymCheck> checks;          // by code address
  std::vector<SymRange> ranges;
  // The arrays conformant parameters hold, made as their frames give them bounds: numbered from
  // kInstanceTypes on, each made once.
  mutable std::deque<SymType> instances;
};

constexpr int kInstanceTypes = 1 << 20;

// The symbol lines of a whole p-code text. Lines that do not parse are skipped; a file whose
// first line is not a symbols header of format 1 gives `present` false and nothing else.
Symbols parse_symbols(std::string_view pcode_text);
// The same, read from an open file with pread, so the stream's position and buffer stay put.
Symbols read_symbols(int fd);

const SymType* find_type(const Symbols& s, int number);
const SymProcedure* find_proc(const Symbols& s, int id);
// The procedure whose code range holds the address; null for the start-up code.
const SymProcedure* proc_at(const Symbols& s, int code_address);
// The check instruction at the address; null when it has no record.
const SymCheck* check_at(const Symbols& s, int code_address);
// The statement whose code holds the address: the last one to start at or before it in the
// same procedure; null when there is none.
const SymStatement* statement_at(const Symbols& s, int code_address);
// Case-insensitive, as Pascal names compare.
bool same_name(std::string_view a, std::string_view b);

uint64_t fnv1a64(std::string_view bytes);
std::string checksum_text(uint64_t hash);  // "fnv1a64:" and 16 lower-case hex digits

}  // namespace zuvu
