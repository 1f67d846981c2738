/*
 * Reads operands from the stack cells that s0 and s1 give, and calls runtime_error when a value
 * breaks its rule. checked_set_range alone writes to the store, and it still does so when
 * runtime_error returns; the other checks leave the cells as they found them.
 */
#include "runtime/value_checks.h"

#include <cmath>

#include "interp/ops.h"
#include "machine/machine.h"
#include "runtime/error_report.h"
#include "runtime/state.h"

namespace zuvu {

bool real_argument_valid(int kind, double x) {
  // Written so that a NaN fails every test.
  switch (static_cast<RealCheck>(kind)) {
    case RealCheck::kLn: return x > 0;
    case RealCheck::kSqrt: return x >= 0;
    // The fraction is dropped before the test, so 32767.9 passes as 32767 while 32768.0 fails.
    case RealCheck::kTrunc: {
      double t = std::trunc(x);
      return t >= -32768 && t <= 32767;
    }
    case RealCheck::kRound: {
      // The machine's rnd: half away from zero.
      double r = std::trunc(x >= 0 ? x + 0.5 : x - 0.5);
      return r >= -32768 && r <= 32767;
    }
  }
  return true;
}

void check_real_argument(State& st, int s0, int s1) {
  const Machine& m = st.machine;
  if (!real_argument_valid(W(m, s0, 0), load_real(m, cell_address(s1))))
    runtime_error(st, "Real value out of range.");
}

void check_set_members(State& st, int s0, int s1) {
  const Machine& m = st.machine;
  if ((load64(m, cell_address(s1)) & ~load64(m, cell_address(s0))) != 0)
    runtime_error(st, "Set value out of range.");
}

void check_function_result(State& st, int s0) {
  if (B0(st.machine, s0) == 0 && !st.track.check_undefined) runtime_error(st, kUndefinedValue);
}

void check_index_bounds(State& st, int s0) {
  const Machine& m = st.machine;
  const int index = W(m, s0 - 2, 0);
  if (index < W(m, s0 - 1, 0) || index > W(m, s0, 0))
    runtime_error(st, "Integer value out of range.");
}

void checked_set_range(State& st, int s0, int s1) {
  Machine& m = st.machine;
  // Both bounds are read first, because the store below overwrites cell s1, where lo lies. An
  // empty range such as 5..-1 passes the check.
  const int lo = W(m, s1, 0), hi = W(m, s0, 0);
  if (lo <= hi && (lo < 0 || hi > 63)) runtime_error(st, "Integer value out of range.");
  store64(m, cell_address(s1), ops::range(lo, hi));
}

}  // namespace zuvu
