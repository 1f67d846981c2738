#include "compiler/opcode_names.h"

#include <cstring>

#include "machine/opcodes.h"

namespace zuvu::pc {

bool known_instruction(const std::string& name) {
  if (name.size() < 3 || name.size() > 4) return false;
  // "ctp" is csp for a standard function passed as a parameter (the second letter t sets p).
  if (name == "ctp") return known_instruction("csp");
  for (int op = 0; op < 256; ++op) {
    const OpcodeInfo& info = opcode_info(op);
    if (info.name == nullptr || !info.runs) continue;
    // The table names typed members with their letter ("lodr") and the integer member without
    // one ("lod"); the file may add any type letter the family reads.
    if (name == info.name) return true;
    if (name.size() == 4 && std::strlen(info.name) == 3 && name.compare(0, 3, info.name) == 0) {
      return true;
    }
  }
  return false;
}

int instruction_number(const std::string& name) {
  if (name == "ctp") return instruction_number("csp");
  int family = -1;
  for (int op = 0; op < 256; ++op) {
    const OpcodeInfo& info = opcode_info(op);
    if (info.name == nullptr) continue;
    if (name == info.name) return op;
    if (name.size() == 4 && std::strlen(info.name) == 3 && name.compare(0, 3, info.name) == 0) {
      family = op;
    }
  }
  return family;
}

}  // namespace zuvu::pc
