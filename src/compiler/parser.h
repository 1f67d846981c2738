// Parses a Pascal program and generates its code in one walk over the tokens: each construct is
// checked against its declarations and types as it is read, and its instructions go into the
// in-memory list, which is written out only when the whole program is free of errors. The walk
// is repeated (reporting only the first time) until the value ranges of the program's integer
// variables that the code was generated under are the ranges that its stores produce.
#pragma once

#include <string>
#include <vector>

#include "compiler/code.h"
#include "compiler/diagnostics.h"
#include "compiler/lexer.h"
#include "compiler/source.h"
#include "compiler/types.h"

namespace zuvu::pc {

struct Program {
  Store store;
  Code code;
  Routine* main = nullptr;
  std::vector<Routine*> routines;  // in the order of their code
  int main_label = 0;
  int main_frame = 0;
  int main_depth = 0;
};

void parse_program(const Source& source, const std::vector<Token>& tokens, Diagnostics& diags,
                   Program& program);

}  // namespace zuvu::pc
