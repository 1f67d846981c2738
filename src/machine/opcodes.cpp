#include "machine/opcodes.h"

#include <array>
#include <cstring>

namespace zuvu {

namespace {

constexpr bool handler_runs(const char* handler) {
  return !(handler[0] == 'i' && handler[1] == 'l' && handler[2] == 'l' && handler[3] == 'e');
}

constexpr std::array<OpcodeInfo, 256> build_table() {
  std::array<OpcodeInfo, 256> t{};
  for (auto& e : t) e = OpcodeInfo{nullptr, Operands::kNone, false};
#define ZUVU_OPCODE_ROW(num, name, form, handler) \
  t[num] = OpcodeInfo{name, Operands::form, handler_runs(#handler)};
  ZUVU_OPCODES(ZUVU_OPCODE_ROW)
#undef ZUVU_OPCODE_ROW
  return t;
}

constexpr std::array<OpcodeInfo, 256> kTable = build_table();

}  // namespace

const OpcodeInfo& opcode_info(int op) {
  return kTable[static_cast<uint8_t>(op)];
}

}  // namespace zuvu
