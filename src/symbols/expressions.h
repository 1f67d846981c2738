// Pascal expressions over a stopped program's variables, for break-point conditions, log
// messages, watches and evaluate: variable paths, constants, + - * / div mod, relations,
// and or not, and in with a set constructor. An expression is parsed once and evaluated at
// each use; evaluation reads the store and never writes it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "machine/machine.h"
#include "symbols/symbols.h"
#include "symbols/values.h"

namespace zuvu {

struct ExprNode {
  enum Kind : uint8_t {
    kNumber,  // integer constant: value
    kReal,    // real constant: real
    kChar,    // character constant: value
    kString,  // string constant of two or more characters: name
    kName,    // a variable or a named constant: name
    kIndex,   // kids[0] indexed by kids[1..]
    kField,   // kids[0].name
    kDeref,   // kids[0]^
    kNil,
    kUnary,   // op ('-', '+', 'n' for not) applied to kids[0]
    kBinary,  // kids[0] op kids[1]; op is one of + - * / d(iv) m(od) a(nd) o(r) = # < l > g i(n)
    kSet,     // [kids...]; a kRange kid is lo..hi
    kRange,
  };
  Kind kind = kNumber;
  char op = 0;
  long value = 0;
  double real = 0;
  std::string name;
  std::vector<int> kids;
};

struct Expression {
  std::vector<ExprNode> nodes;
  int root = -1;
  std::string text;
  std::string error;  // why it does not parse; empty when it does
  bool ok() const { return root >= 0; }
};

// A value: an ordinal (integer, char, boolean or enumeration, `type` telling which when it
// comes from a variable or a constant of a declared type), a real, a set, a pointer, or a
// variable of a structured type, which only a path gives; or a string constant.
struct ExprValue {
  enum Kind : uint8_t { kOrdinal, kReal, kSet, kPointer, kPlace, kString };
  Kind kind = kOrdinal;
  TypeKind ordinal = TypeKind::kInteger;  // for kOrdinal
  int type = 0;                           // the symbols' type, 0 when the value has none
  long value = 0;                         // ordinal; pointer: its byte target, -1 for nil
  double real = 0;
  uint64_t bits = 0;  // set
  std::string text;   // string constant
  Location place;     // where a path's variable lies (ok when the value is a variable)
};

struct ExprResult {
  bool ok = false;
  ExprValue value;
  std::string error;
};

Expression parse_expression(std::string_view text);
// The first name of the expression that names neither a variable seen from the procedure nor
// a constant; empty when every name is known.
std::string unknown_name(const Symbols& s, const Expression& e, int proc);
ExprResult evaluate(const Symbols& s, const Machine& m, const Frame& frame, const Expression& e);
// Parses and evaluates at once.
ExprResult evaluate(const Symbols& s, const Machine& m, const Frame& frame, std::string_view text);
// The value as Pascal text (a structured variable as format_value writes it).
std::string value_text(const Symbols& s, const Machine& m, const ExprValue& v, int limit = 240);
// A value as a condition: true only for the boolean true; false with an error otherwise.
bool condition_holds(const ExprResult& r, std::string& error);

}  // namespace zuvu
