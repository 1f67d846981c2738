#include "machine/stdprocs.h"

namespace zuvu {

namespace {

struct Row {
  int number;
  const char* name;
  char first;
  char third;
};

constexpr Row kRows[] = {
#define ZUVU_STDPROC_ROW(num, name, first, third) {num, name, first, third},
    ZUVU_STDPROCS(ZUVU_STDPROC_ROW)
#undef ZUVU_STDPROC_ROW
};

}  // namespace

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
