// The typed tree of a statement, as the parser builds it: every name is resolved, every type
// checked and every diagnostic reported when the node is built; the generator (stmt_gen.cpp)
// then walks the tree in order and is the only place that names the statements' instructions.
#pragma once

#include <vector>

#include "compiler/tree.h"

namespace zuvu::pc::detail {

// One argument of write or writeln: the value and its width and precision (nullptr: none).
struct WriteArg {
  Expr* value = nullptr;
  Expr* width = nullptr;
  Expr* precision = nullptr;
};

// One argument of read or readln: a variable; `number` when the value read is a number.
struct ReadArg {
  Expr* target = nullptr;
  bool number = false;
};

// One arm of a case statement: its labels' values and its statement.
struct Stmt;
struct CaseArm {
  std::vector<long long> labels;
  Stmt* body = nullptr;
  bool last = false;  // falls through to the statement's end
};

struct Stmt {
  enum K {
    kEmpty,     // nothing (or a statement whose errors were reported)
    kCompound,  // body: begin ... end
    kAssign,    // dest := value (dest nullptr: the result of function `routine`)
    kCall,      // call: a procedure's call
    kStd,       // a standard procedure's statement: std with its arguments
    kIf,        // if cond then body[0] else body[1]
    kWhile,     // while cond do body[0]
    kRepeat,    // repeat body until cond
    kFor,       // for var := a to/downto b do body[0]
    kCase,      // case cond of arms end
    kWith,      // with records do body[0]
    kGoto,      // goto target
  } k = kEmpty;
  Position at;          // the statement's first token
  bool record = false;  // the statement starts a statement record (not an empty one)
  int label = -1;       // the code label of a Pascal label set before it, or -1
  int rem_line = 0;     // the line its source-line record shows, 0: none
  std::vector<Stmt*> body;
  Expr* cond = nullptr;  // if, while, until; case's selector
  bool ok = true;        // false: an error was reported and no code is needed
  // kAssign
  Expr* dest = nullptr;
  Expr* value = nullptr;
  Routine* routine = nullptr;  // a function whose result is assigned
  Type* target = nullptr;      // the type stored
  Position value_at;           // where the value starts (kFor: the control variable)
  bool tag_marks = false;      // the store may assign a variant's tag
  // kCall
  Expr* call = nullptr;
  // kStd
  Std std = sWrite;
  FileRef file;
  std::vector<WriteArg> writes;
  std::vector<ReadArg> reads;
  std::vector<Expr*> args;  // the other standard procedures' arguments
  long long size = 0;       // new and dispose: the bytes of the variant chosen
  int variant = 0;          // new and dispose: the variant the last tag chose (0: no tags)
  std::string text;         // rename's new name
  // kFor
  Var* var = nullptr;
  bool down = false;
  Expr* first = nullptr;
  Expr* last = nullptr;
  int loop = -1;  // with constant bounds: the loop's number (Parser::for_loops_)
  // kCase
  std::vector<CaseArm> arms;
  // kWith: the records, each opened in turn
  std::vector<Expr*> records;
  // kGoto
  int target_label = -1;
  int far = 0;            // out of routines: the levels between the goto and the label's block
  int unwind_label = -1;  // with far: the label's block's code that leaves the frames between
};

}  // namespace zuvu::pc::detail
