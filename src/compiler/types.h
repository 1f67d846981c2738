// Types, variables, routines and scopes of a Pascal program, with the data layout of the
// machine: byte sizes, byte offsets in frames and records.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "compiler/diagnostics.h"

namespace zuvu::pc {

enum class Kind {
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
  kNil,
  kEmptySet,
  kError
};

struct Type;

struct Field {
  std::string name, lower;
  Type* type = nullptr;
  int offset = 0;
  int variant = 0;
  bool tag = false;  // a variant part's tag field
};

struct Variant {
  int id = 0, parent = 0;
  std::string tag;  // "-" when the variant part has no tag field
  std::vector<long long> labels;
  int size = 0;  // bytes the record needs when this arm is the active one
};

struct Type {
  Kind kind = Kind::kError;
  int size = 0;              // bytes
  int align = 1;             // 1 or 2
  Type* base = nullptr;      // subrange host, set base, pointer target, array/file element
  Type* index = nullptr;     // array index type
  long long lo = 0, hi = 0;  // subrange bounds; array index bounds; string length in hi
  bool packed = false;
  // A conformant array schema: its bounds and, below its first dimension, its element size live
  // in the descriptor passed with the parameter; `dim` numbers the schema's dimensions from 0.
  bool conformant = false;
  int dim = 0;
  std::vector<std::string> names;  // enumeration constants
  std::vector<Field> fields;
  std::vector<Variant> variants;
  std::string name;         // the type identifier that first named it, for the debuggers
  std::string target_name;  // pointer to a type declared later in the same part
  Position target_at;
  int id = 0;  // number in the debug symbols
};

// The ordinal host of a type: a subrange's host, else the type itself.
inline const Type* host(const Type* t) {
  while (t && t->kind == Kind::kSubrange) t = t->base;
  return t;
}
inline bool is_ordinal(const Type* t) {
  Kind k = host(t)->kind;
  return k == Kind::kInteger || k == Kind::kBoolean || k == Kind::kChar || k == Kind::kEnum;
}
// Byte-sized values (loads and stores with the letters b and c).
inline bool is_byte(const Type* t) {
  Kind k = host(t)->kind;
  return k == Kind::kBoolean || k == Kind::kChar;
}
inline bool is_string(const Type* t) {
  return t->kind == Kind::kString ||
         (t->kind == Kind::kArray && t->packed && t->base->kind == Kind::kChar && t->lo == 1 &&
          host(t->index)->kind == Kind::kInteger);
}
inline long long string_length(const Type* t) {
  return t->kind == Kind::kString ? t->hi : t->hi - t->lo + 1;
}
// A file, or an array or record with a file among its components.
bool contains_file(const Type* t);
// The bounds of an ordinal type.
void ordinal_bounds(const Type* t, long long& lo, long long& hi);
// The letter of the machine's typed instructions for values of the type.
char type_letter(const Type* t);
std::string type_name(const Type* t);
// A value of an ordinal type as a program writes it: a name, a quoted char or a number.
std::string ordinal_text(const Type* t, long long v);

enum class Mode { kLocal, kValue, kRef, kResult };

struct Routine;

struct Var {
  std::string name, lower;
  Type* type = nullptr;
  int level = 0;   // frame level
  int offset = 0;  // byte offset in the frame
  Mode mode = Mode::kLocal;
  Routine* owner = nullptr;
  bool program_file = false;   // named in the program heading
  bool routine_param = false;  // holds a procedure or function parameter
  bool used = false;
  bool bound = false;        // a conformant array's bound identifier: read, never assigned
  bool copied = false;       // a value conformant array: its cell holds its copy's address (kRef)
  bool for_control = false;  // the control variable of a running for loop
  long long for_lo = 0, for_hi = 0;  // its values while the loop runs (when known)
  bool for_range = false;
  int for_loop = -1;   // with for_range: the loop's number (Parser::for_loops_)
  int copy_from = -1;  // structured value parameter: cell offset of the address it came in
  // The first statement of another routine that may change it (an assignment, a var argument,
  // a read): it cannot be a for loop's control variable then.
  const Routine* threat_by = nullptr;
  Position threat_at;
  Position at;
};

struct Param {
  Var* var = nullptr;
  bool ref = false;
  bool routine = false;  // procedure or function parameter
  Routine* signature = nullptr;
};

struct Routine {
  std::string name, lower;
  bool function = false;
  Var* formal = nullptr;  // a procedure or function parameter: the cell that holds it
  int level = 0;          // 0: the program
  Routine* parent = nullptr;
  std::vector<Param> params;
  Type* result = nullptr;
  Var* result_var = nullptr;
  bool forward = false, defined = false, external = false;
  bool result_assigned = false;
  int result_flag = -1;  // byte offset of the flag its assignments set, or -1
  std::string external_name;
  int param_cells = 0;
  int id = 0;
  int label = 0;                                // code label of the entry
  int entry = 0, body = 0, end = 0, frame = 0;  // code addresses and frame size, for symbols
  int begin_line = 0;                           // the line of the body's begin
  std::vector<Routine*> formals;                // its procedure and function parameters
  std::vector<Var*> vars;                       // params first, then locals, in declaration order
  Position at;
  // Its labels that a goto in a routine nested in it reaches: code label -> the label of the
  // code that returns through the frames above its activation.
  std::map<int, int> far_labels;
};

enum class SymKind { kConst, kType, kVar, kRoutine, kStandard, kField };

struct Symbol {
  SymKind kind = SymKind::kConst;
  Type* type = nullptr;
  // Constants
  long long ival = 0;
  double rval = 0;
  std::string sval;
  Var* var = nullptr;
  Routine* routine = nullptr;
  int standard = 0;
  Position at;
};

struct Scope {
  std::map<std::string, Symbol> names;
  // Names this block used from outer blocks, with the line of the first use: defining one of
  // them later in the block is an error, as the use would then be of the local one.
  std::map<std::string, int> outer_uses;
  Scope* outer = nullptr;
};

// Owns every type, variable and routine of one compilation.
struct Store {
  std::deque<Type> types;
  std::deque<Var> vars;
  std::deque<Routine> routines;
  std::deque<Scope> scopes;
  Type* make(Kind k, int size, int align) {
    types.push_back(Type{});
    Type* t = &types.back();
    t->kind = k;
    t->size = size;
    t->align = align;
    return t;
  }
};

}  // namespace zuvu::pc
