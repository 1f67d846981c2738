// The single table of standard procedures: number, name, and the first and third letters by
// which the loader recognises the name (0 in the third column: any letter not matched by
// another row of the same first letter).
#pragma once

#include <cstdint>

namespace zuvu {

#define ZUVU_STDPROCS(X)     \
  X(0, "get", 'g', 0)        \
  X(1, "put", 'p', 0)        \
  X(2, "rst", 'r', 't')      \
  X(3, "rln", 'r', 'n')      \
  X(4, "new", 'n', 'w')      \
  X(5, "wln", 'w', 'n')      \
  X(6, "wrs", 'w', 's')      \
  X(7, "eln", 'e', 'n')      \
  X(8, "wri", 'w', 'i')      \
  X(9, "wrr", 'w', 'r')      \
  X(10, "wrc", 'w', 'c')     \
  X(11, "rdi", 'r', 'i')     \
  X(12, "rdr", 'r', 'r')     \
  X(13, "rdc", 'r', 'c')     \
  X(14, "sin", 's', 'n')     \
  X(15, "cos", 'c', 0)       \
  X(16, "exp", 'e', 'p')     \
  X(17, "log", 'l', 0)       \
  X(18, "sqt", 's', 't')     \
  X(19, "atn", 'a', 'n')     \
  X(20, "sav", 's', 'v')     \
  X(21, "rew", 'r', 'w')     \
  X(22, "eof", 'e', 'f')     \
  X(24, "sys", 's', 's')     \
  X(25, "dsp", 'd', 0)       \
  X(27, "wbf", 'w', 'f')     \
  X(28, "rbf", 'r', 'f')     \
  X(29, "pge", 'p', 'e')     \
  X(30, "wrl", 'w', 'l')     \
  X(31, "rdl", 'r', 'l')     \
  X(32, "agc", 'a', 'c')     \
  X(33, "agv", 'a', 'v')     \
  X(34, "rnm", 'r', 'm')     \
  X(35, "pfp", 'p', 'p')     \
  X(36, "fls", 'f', 0)       \
  X(37, "afd", 'a', 'd')     \
  X(38, "nam", 'n', 0)       \
  X(39, "err", 'e', 'r')

enum StandardProcedure : uint8_t {
#define ZUVU_STDPROC_ENUM(num, name, first, third) kSp_##num = num,
  ZUVU_STDPROCS(ZUVU_STDPROC_ENUM)
#undef ZUVU_STDPROC_ENUM
};

constexpr int kStandardProcedureCount = 40;

// The name of standard procedure n, or nullptr when no name yields n.
const char* standard_procedure_name(int n);

// The number that the first and third letters of a name select, or -1.
int standard_procedure_number(char first, char third);

}  // namespace zuvu
