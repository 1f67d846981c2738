// External procedures run as child programs.
#pragma once

#include <cstdint>

#include "machine/machine.h"

namespace zuvu {

struct State;

constexpr int kStreamRecordCount = kFileSlots;  // one per files-table entry

// Which file each stream record was last filled for, and how many records have been taken.
struct ExternalState {
  uint16_t record_keys[kStreamRecordCount] = {};
  int records_used = 0;
  void reset() { *this = ExternalState{}; }
};

// cxp: result type code t, n argument cells at sp + 1 .. sp + n, program name in string cell q.
void external_call(State& st, int t, int n, int16_t q);

// pfp: replaces the file key in S0 by the store address of the file's stream record and pushes
// type code 1 on the external argument kinds list.
void pass_file_to_external(State& st);

}  // namespace zuvu
