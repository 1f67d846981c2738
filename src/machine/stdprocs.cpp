#include "machine/stdprocs.h"

#include <array>

namespace zuvu {

namespace {

struct Row {
  int number;
  const char* name;
  char first;
  char third;
};

constexpr Row kRows[] = {
#define ZUVU_STDPROC_ROW(num, name, first, third, sp_change, hook, runs) {num, name, first, third},
    ZUVU_STDPROCS(ZUVU_STDPROC_ROW)
#undef ZUVU_STDPROC_ROW
};

constexpr std::array<StandardProcedureInfo, kStandardProcedureCount + 1> build_info() {
  std::array<StandardProcedureInfo, kStandardProcedureCount + 1> t{};
  for (auto& e : t) e = StandardProcedureInfo{nullptr, 0, false, false};
#define ZUVU_STDPROC_INFO(num, name, first, third, sp_change, hook, runs) \
  t[num] = StandardProcedureInfo{name, sp_change, hook, runs};
  ZUVU_STDPROCS(ZUVU_STDPROC_INFO)
#undef ZUVU_STDPROC_INFO
  return t;
}

constexpr std::array<StandardProcedureInfo, kStandardProcedureCount + 1> kInfo = build_info();

}  // namespace

const StandardProcedureInfo& standard_procedure_info(int n) {
  return kInfo[n >= 0 && n < kStandardProcedureCount ? n : kStandardProcedureCount];
}

const char* standard_procedure_name(int n) {
  for (const Row& r : kRows)
    if (r.number == n) return r.name;
  return nullptr;
}

int standard_procedure_number(char first, char third) {
  int any = -1;
  for (const Row& r : kRows) {
    if (r.first != first) continue;
    if (r.third == third) return r.number;
    if (r.third == 0) any = r.number;
  }
  return any;
}

}  // namespace zuvu
