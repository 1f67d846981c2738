#include "compiler/opcode_names.h"

#include <cstring>
#include <unordered_map>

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

namespace {

// The opcode table by name, built once: asked for every instruction emitted, a walk over the
// table made the compilation several times slower. An exact name wins (the first in the
// table); a four-letter name otherwise takes the last family whose three letters start it.
struct ByName {
  std::unordered_map<std::string, int> exact;
  std::unordered_map<std::string, int> family;
  ByName() {
    for (int op = 0; op < 256; ++op) {
      const OpcodeInfo& info = opcode_info(op);
      if (info.name == nullptr) continue;
      exact.emplace(info.name, op);
      if (std::strlen(info.name) == 3) family[info.name] = op;
    }
  }
};

}  // namespace

int instruction_number(const std::string& name) {
  if (name == "ctp") return instruction_number("csp");
  static const ByName by_name;
  auto e = by_name.exact.find(name);
  if (e != by_name.exact.end()) return e->second;
  if (name.size() != 4) return -1;
  auto f = by_name.family.find(name.substr(0, 3));
  return f != by_name.family.end() ? f->second : -1;
}

}  // namespace zuvu::pc
