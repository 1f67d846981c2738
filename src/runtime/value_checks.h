// Checks that compiled code asks for where the machine has no instruction for them: a real
// function's argument outside its domain, a set member outside 0..63 or outside the base type of
// the set it goes to. Each reports through the run-time error report and, when the report
// returns, leaves what the unchecked operation would have left.
#pragma once

#include "machine/stdprocs.h"

namespace zuvu {

struct State;

// rck: whether x is a valid argument for the kind; unknown kinds accept anything.
bool real_argument_valid(int kind, double x);
// rck: the real at cell s1 checked by the kind in cell s0's word 0.
void check_real_argument(State& st, int s0, int s1);
// sck: the set at cell s1 checked to hold no member outside the set at cell s0.
void check_set_members(State& st, int s0, int s1);
// ufr: the flag at cell s0 (byte 0) of a function that ends, zero when it assigned no result;
// with undefined values checked the machine's ret reports that itself.
void check_function_result(State& st, int s0);
// ick: the index at cell s0 - 2 checked against the bounds lo (cell s0 - 1) and hi (cell s0), of
// an array whose bounds are known only at run time.
void check_index_bounds(State& st, int s0);
// srg: the set lo..hi (lo in cell s1, hi in s0) into cell s1, a non-empty range beyond 0..63
// refused.
void checked_set_range(State& st, int s0, int s1);

}  // namespace zuvu
