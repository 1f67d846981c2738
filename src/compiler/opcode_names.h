// The seam between the compiler and the machine's opcode table: the compiler names
// instructions as the p-code file spells them, and only this file knows how to check a name
// against the table.
#pragma once

#include <string>

namespace zuvu::pc {

// True when the loader assembles `name` (three letters and an optional type letter) into an
// instruction the interpreter carries out.
bool known_instruction(const std::string& name);

// The table's number for the row that `name` selects (a typed member by its family's plain
// row where the table has no row of that name), or -1.
int instruction_number(const std::string& name);

}  // namespace zuvu::pc
