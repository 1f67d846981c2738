// Parses a Pascal program and generates its code (docs/compiler.md). Each expression is read
// into a typed tree (tree.h: checked and folded as it is read, tree_build.cpp) and its code
// generated from the tree in evaluation order (tree_gen.cpp); statements generate as they are
// read, and nothing is moved once emitted. The first walk reports and collects every store for
// the value-range analysis (ranges.cpp); the code is then generated under the solved ranges.
#pragma once

#include <string>
#include <vector>

#include "compiler/code.h"
#include "compiler/diagnostics.h"
#include "compiler/lexer.h"
#include "compiler/source.h"
#include "compiler/types.h"

namespace zuvu::pc {

// A range that the code relies on a variable's value lying in, because a check or a mod
// correction was left out where the value ranges proved it could not fail: the whole variable's
// value, or every integer element of an array variable; while code from `from` to before `to`
// runs (a for loop's body: its control variable), or for the whole run (-1).
struct ReliedRange {
  Var* var = nullptr;
  bool elements = false;
  long long lo = 0, hi = 0;
  int from = -1, to = -1;
};

struct Program {
  Store store;
  Code code;
  Routine* main = nullptr;
  std::vector<Routine*> routines;  // in the order of their code
  int main_label = 0;
  int main_frame = 0;
  int main_depth = 0;
  bool undefined_marks = false;  // asked for before the parse (compile.h)
  std::vector<ReliedRange> relied;
};

void parse_program(const Source& source, const std::vector<Token>& tokens, Diagnostics& diags,
                   Program& program);

}  // namespace zuvu::pc
