/*
 * Expands the one macro list of procedures at compile time into constant tables for lookup in both
 * directions. The rows serve the searches by letters and by number, while the info table is
 * indexed directly for the stack change and flags. The name texts must be built first and in list
 * order, since rows and info entries point into them.
 */
#include "machine/stdprocs.h"

#include <array>

namespace zuvu {

namespace {

constexpr int kNameBytes = 4;

// The text of a name: the identifier without the trailing _ that keeps C++ words apart.
struct NameText {
  char text[kNameBytes] = {};
  constexpr explicit NameText(const char* id) {
    // Copies at most three characters, so the zeroed last byte ends the text: new_ gives "new".
    for (int n = 0; id[n] != '\0' && id[n] != '_' && n < kNameBytes - 1; ++n) text[n] = id[n];
  }
};

#define ZUVU_STDPROC_NAME(num, name, first, third, sp_change, hook, runs) NameText(#name),
constexpr NameText kNames[] = {ZUVU_STDPROCS(ZUVU_STDPROC_NAME)};
#undef ZUVU_STDPROC_NAME

struct Row {
  int number;
  const char* name;
  char first;
  char third;
};

constexpr int kRowCount = sizeof kNames / sizeof kNames[0];

constexpr std::array<Row, kRowCount> build_rows() {
  std::array<Row, kRowCount> rows{};
  int i = 0;
#define ZUVU_STDPROC_ROW(num, name, first, third, sp_change, hook, runs) \
  rows[i] = Row{num, kNames[i].text, first, third};                      \
  ++i;
  ZUVU_STDPROCS(ZUVU_STDPROC_ROW)
#undef ZUVU_STDPROC_ROW
  return rows;
}

constexpr std::array<Row, kRowCount> kRows = build_rows();

constexpr std::array<StandardProcedureInfo, kStandardProcedureCount + 1> build_info() {
  // Entry 40, which standard_procedure_info returns for n out of range, keeps these defaults, as
  // do gaps such as 23.
  std::array<StandardProcedureInfo, kStandardProcedureCount + 1> t{};
  for (auto& e : t) e = StandardProcedureInfo{nullptr, 0, false, false};
#define ZUVU_STDPROC_INFO(num, name, first, third, sp_change, hook, runs) \
  t[num] = StandardProcedureInfo{nullptr, sp_change, hook, runs};
  ZUVU_STDPROCS(ZUVU_STDPROC_INFO)
#undef ZUVU_STDPROC_INFO
  return t;
}

constexpr std::array<StandardProcedureInfo, kStandardProcedureCount + 1> with_names(
    std::array<StandardProcedureInfo, kStandardProcedureCount + 1> t) {
  for (const Row& r : kRows) t[r.number].name = r.name;
  return t;
}

constexpr std::array<StandardProcedureInfo, kStandardProcedureCount + 1> kInfo =
    with_names(build_info());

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
    // An exact third letter wins at once, a 0 is only remembered: 'p','e' passes put (1) and
    // returns 29, 'p','t' ends with 1.
    if (r.third == third) return r.number;
    if (r.third == 0) any = r.number;
  }
  return any;
}

}  // namespace zuvu
