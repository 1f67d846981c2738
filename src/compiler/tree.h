// The typed tree of an expression, as the parser builds it: every node carries its type and
// source position, names and types are resolved and every diagnostic reported when it is built,
// and constant operands are folded then. The generator walks it in evaluation order, so code is
// emitted once, where it runs, and never moved.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "compiler/lexer.h"
#include "compiler/types.h"

namespace zuvu::pc::detail {

enum Std {
  sWrite,
  sWriteln,
  sRead,
  sReadln,
  sGet,
  sPut,
  sReset,
  sRewrite,
  sPage,
  sNew,
  sDispose,
  sPack,
  sUnpack,
  sMark,
  sRelease,
  sArgv,
  sRename,
  sFlush,
  sFilename,
  sHalt,
  fAbs,
  fSqr,
  fSin,
  fCos,
  fExp,
  fLn,
  fSqrt,
  fArctan,
  fOdd,
  fOrd,
  fChr,
  fSucc,
  fPred,
  fTrunc,
  fRound,
  fEof,
  fEoln,
  fArgc,
  fSystem,
  fFerror,
};

// Where a variable's value lies: directly in a frame (level, byte offset), or at an address
// already on the stack plus a byte offset not yet added.
struct Place {
  bool direct = true;
  int level = 0;
  int offset = 0;
};

struct Expr;

// An expression's result as the generator holds it: a constant not yet pushed, a value on the
// stack, or a variable not yet loaded.
struct Operand {
  enum K { kConst, kStack, kPlace } k = kStack;
  Type* type = nullptr;
  long long iv = 0;
  double rv = 0;
  std::string sv;
  uint64_t set = 0;
  bool set_large = false;  // a constant set with members beyond 63 (only for `in`)
  Position large_at;       // where the first such member is written
  std::vector<std::pair<long long, long long>> set_ranges;
  Place place;
  bool ranged = false;
  long long lo = 0, hi = 0;  // the value's range when known; of a set, its members' range
  bool variable = false;     // a designator (for var parameters)
  Var* root = nullptr;       // the entire variable a designator starts from
  bool eof32 = false;        // an eof result: true is 32, not 1
  int path = 0;              // designator: 0 the variable itself, 1 through indexes only, 2 other
  long first = -1;           // designator: its first token, and the one after it
  size_t last = 0;
  const Expr* tree = nullptr;  // what it was generated from: a check left out relies on its ranges
  bool empty_range() const { return ranged && lo > hi; }
};

// A file operand of a standard routine: the variable, pushed again for every operation.
struct Expr;
struct FileRef {
  Var* var = nullptr;  // nullptr: Input or Output by key, or a component
  int key = 42;
  bool text = true;
  Type* elem = nullptr;
  // A file in an array, a record or the heap: its designator, and the temporary its address is
  // kept in while a statement uses it (-1: not yet computed).
  Expr* component = nullptr;
  mutable int temp = -1;
  bool standard() const { return var == nullptr && component == nullptr; }
};

struct Expr {
  enum K {
    kConst,       // value: a folded constant
    kVar,         // var: a variable (or a function's result cell through its name)
    kWithField,   // field of the record of with_[with]
    kIndex,       // a[b]
    kField,       // a.field
    kDeref,       // a^ (pointer or file buffer)
    kCall,        // routine(args)
    kRoutineArg,  // a procedure or function passed as an argument: routine, or wrapper >= 0
    kStd,         // std(a), std(file)
    kNeg,         // -a
    kNot,         // not a
    kBinary,      // a op b: + - * / div mod or and, and set + - *
    kCompare,     // a op b: = <> < <= > >=
    kIn,          // a in b
    kSet,         // [args]: pairs of low and high member (high nullptr for a single member)
    kError,       // nothing to generate
  } k = kError;
  Position at;
  Type* type = nullptr;
  Tok op = Tok::kEnd;
  Operand value;
  Expr* a = nullptr;
  Expr* b = nullptr;
  std::vector<Expr*> args;
  std::vector<Position> arg_at;  // kCall: where each argument starts
  Var* var = nullptr;
  const Field* field = nullptr;
  size_t with = 0;
  Routine* routine = nullptr;
  int wrapper = -1;
  Std std = sWrite;
  FileRef file;
  // A designator: an entire variable (or a with-record's field) with indexes, fields and
  // dereferences applied; root and path say which variable it stores into, for value ranges.
  bool variable = false;
  bool designator = false;
  Var* root = nullptr;
  int path = 0;
  // For check records: a designator's first token and the one after it (end); an index step's
  // array runs from first to its '[' (last) and its check is reported at its index; a pointer's
  // runs to its '^'.
  long first = -1;
  size_t last = 0, end = 0;
  Position check_at;
  // kVar: the variable's state as a running for loop's control variable, when it was read.
  bool for_control = false, for_range = false;
  long long for_lo = 0, for_hi = 0;
  int for_loop = -1;      // with for_range: the loop's number (Parser::for_loops_)
  bool shortcut = false;  // kBinary or/and whose right operand runs only when needed
  bool is_const() const { return k == kConst; }
};

}  // namespace zuvu::pc::detail
