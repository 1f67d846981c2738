// The math library's functions, opened when a program first calls one: most programs never do,
// and mapping and relocating the library at every start cost an empty run a sixth of its
// resident memory and a twentieth of its start-up.
#pragma once

namespace zuvu {

enum class MathFunction { sin, cos, exp, log, sqrt, atan, count };

// The library's own result for `x` (NaN and infinities stand for domain and range errors). A
// library that cannot be opened ends the run with status 1 and a line on standard error.
double math_function(MathFunction f, double x);

// The floating-point environment as at the process's start (rounding, masked exceptions).
void reset_floating_point_environment();

}  // namespace zuvu
