/*
 * Expands the instruction table at compile time into an array indexed by opcode number, and the
 * letter patterns of its rows into a flat list. Finding an instruction by number is then a plain
 * index, by letters a scan of that list. Both are constants, so no set-up call is needed.
 */
#include "machine/opcodes.h"

#include <array>

namespace zuvu {

namespace {

constexpr int kNameBytes = 5;  // "opnf" and its NUL

// The text of a name: the identifier without the trailing _ that keeps C++ words apart.
constexpr std::array<char, kNameBytes> name_text(const char* id) {
  std::array<char, kNameBytes> text{};
  int n = 0;
  // Copies four characters at most, so the zeroed array keeps a final NUL: "not_" gives "not",
  // "opnf" stays whole.
  while (id[n] != '\0' && id[n] != '_' && n < kNameBytes - 1) {
    text[n] = id[n];
    ++n;
  }
  return text;
}

constexpr std::array<std::array<char, kNameBytes>, 256> build_names() {
  std::array<std::array<char, kNameBytes>, 256> names{};
#define ZUVU_OPCODE_NAME(num, name, recognition, family, form, runs, stack, flow) \
  names[num] = name_text(#name);
  ZUVU_OPCODES(ZUVU_OPCODE_NAME)
#undef ZUVU_OPCODE_NAME
  return names;
}

// A named constant because the rows of kTable point into it.
constexpr std::array<std::array<char, kNameBytes>, 256> kNames = build_names();

constexpr std::array<OpcodeInfo, 256> build_table() {
  std::array<OpcodeInfo, 256> t{};
  // Numbers without a row get an empty recognition, not a null one, because the pattern loops read
  // it for every entry.
  for (auto& e : t) e = OpcodeInfo{nullptr, "", 0, Operands::kNone, false, 0, Flow::kEnds};
#define ZUVU_OPCODE_ROW(num, name, recognition, family, form, runs, stack, flow)            \
  t[num] = OpcodeInfo{kNames[num].data(), recognition, family, Operands::form, runs, stack, \
                      Flow::flow};
  ZUVU_OPCODES(ZUVU_OPCODE_ROW)
#undef ZUVU_OPCODE_ROW
  return t;
}

constexpr std::array<OpcodeInfo, 256> kTable = build_table();

// Every recognition pattern of the table, with the row it selects.
struct Pattern {
  char letters[3];
  uint8_t op;
  int known;  // letters that are not '?': the more, the more specific
};

constexpr int count_patterns() {
  int n = 0;
  // "cs? ct?" counts 2: a step of 4 passes the blank, then 3 reaches the NUL.
  for (const OpcodeInfo& e : kTable)
    for (const char* r = e.recognition; *r != '\0'; r += r[3] == ' ' ? 4 : 3) ++n;
  return n;
}

constexpr int kPatternCount = count_patterns();

constexpr std::array<Pattern, kPatternCount> build_patterns() {
  std::array<Pattern, kPatternCount> patterns{};
  int n = 0;
  for (int op = 0; op < 256; ++op) {
    for (const char* r = kTable[op].recognition; *r != '\0'; r += r[3] == ' ' ? 4 : 3) {
      Pattern& p = patterns[n++];
      p.op = static_cast<uint8_t>(op);
      p.known = 0;
      for (int i = 0; i < 3; ++i) {
        p.letters[i] = r[i];
        if (r[i] != '?') ++p.known;
      }
    }
  }
  return patterns;
}

constexpr std::array<Pattern, kPatternCount> kPatterns = build_patterns();

}  // namespace

const OpcodeInfo& opcode_info(int op) {
  // The cast wraps: -1 reads entry 255, which has no row and so a null name.
  return kTable[static_cast<uint8_t>(op)];
}

int opcode_by_letters(char first, char second, char third) {
  const char letters[3] = {first, second, third};
  int best = -1, best_known = 0;
  for (const Pattern& p : kPatterns) {
    // A tie keeps the lower opcode. For "shl", "sh?" (121, 2 known) matches first, then "shl"
    // (122, 3 known) replaces it.
    if (p.letters[0] != first || p.known <= best_known) continue;
    bool match = true;
    for (int i = 1; i < 3; ++i)
      match = match && (p.letters[i] == '?' || p.letters[i] == letters[i]);
    if (match) {
      best = p.op;
      best_known = p.known;
    }
  }
  return best;
}

}  // namespace zuvu
