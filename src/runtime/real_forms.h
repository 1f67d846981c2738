// The two written forms of a real that the machine's "%g" (wrr) does not give: fixed-point
// notation (write(r:w:d), wrx) and ISO's floating-point form (write(r), write(r:w), wre).
#pragma once

#include <cstdint>
#include <cstdio>

namespace zuvu {

// ISO's floating-point form: a sign or a blank, one digit, the point, the digits the width
// leaves, e, the exponent's sign and kExponentDigits digits. Three digits hold every double's
// exponent (up to 308, and -324 for the smallest), so every value has the same shape.
constexpr int kExponentDigits = 3;
// The narrowest field, with one digit after the point: " 1.0e+000".
constexpr int kFloatMinimumWidth = kExponentDigits + 6;

// Writes r in d digits after the point, right-justified in w columns (a width too small is
// exceeded); d of 0 or less writes the rounded whole number without a point. Infinities and
// NaNs are written as wrr writes them with precision 15.
void write_fixed_point(std::FILE* f, double r, int16_t w, int16_t d);

// Writes r in ISO's floating-point form in max(w, kFloatMinimumWidth) columns; infinities and
// NaNs are right-justified in those columns as "%g" spells them.
void write_floating_point(std::FILE* f, double r, int16_t w);

}  // namespace zuvu
