#include "runtime/real_forms.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "interp/ops.h"

namespace zuvu {

namespace {

// floor(x) for x >= 0, by powers of two: exact below 2^53; above it, the double programs
// compiled by zuvu-pc have always computed, so that their digits past the 15th stay the same.
double floor_by_powers(double x) {
  double b = 1;
  while (b * 2 <= x) b = b * 2;
  double v = 0;
  for (; b >= 1; b = b / 2) {
    if (v + b <= x) v = v + b;
  }
  return v;
}

// 10^308 is the last power of ten a double holds: fraction digits beyond the 308th are zeros.
constexpr int16_t kMostScaledDigits = 308;

// A double's exact decimal expansion has at most 767 significant digits: printed with this
// many after the point, it is exact, and every further digit is zero.
constexpr int kExactDigits = 800;
constexpr size_t kDigitsBytes = kExactDigits + 16;

// The mantissa "d.ddd" of a >= 0 with `places` (at most kExactDigits) digits after the point,
// into `text`; gives the decimal exponent. The digits are rounded to nearest, an exact half
// away from zero as the fixed-point form rounds it (printf would round it to even). Only a value
// whose next digit prints as 5 can be a half; its exact expansion tells.
int float_digits(double a, int places, char* text) {
  std::snprintf(text, kDigitsBytes, "%.*e", places, a);
  char* mark = text + 2 + places;  // after "d." and the digits
  int exponent = std::atoi(mark + 1);
  *mark = '\0';
  if (places >= kExactDigits) return exponent;
  char next[kDigitsBytes];
  std::snprintf(next, sizeof next, "%.*e", places + 1, a);
  if (next[2 + places] != '5') return exponent;
  char exact[kDigitsBytes];
  std::snprintf(exact, sizeof exact, "%.*e", kExactDigits, a);
  if (exact[2 + places] != '5') return exponent;
  for (int k = 3 + places; k < 2 + kExactDigits; ++k) {
    if (exact[k] != '0') return exponent;
  }
  // A half: the digits before it, one up.
  std::memcpy(text, exact, 2 + static_cast<size_t>(places));
  exponent = std::atoi(exact + 3 + kExactDigits);
  int k = 1 + places;
  for (; k >= 0; --k) {
    if (text[k] == '.') continue;
    if (text[k] != '9') {
      ++text[k];
      break;
    }
    text[k] = '0';
  }
  if (k < 0) {  // 9.99 became 10.00: 1.000, one power of ten up
    text[0] = '1';
    ++exponent;
  }
  return exponent;
}

}  // namespace

// The integer part and the fraction are taken apart before scaling, so the fraction's digits
// are exact while d is at most 15 (a double holds no more); the integer part is written whole.
// The digits past the 15th, which the value does not fix, come from these double operations in
// this order: they are the ones programs compiled by zuvu-pc have always written.
void write_fixed_point(std::FILE* f, double r, int16_t w, int16_t d) {
  const double x = std::fabs(r);
  if (!(x <= DBL_MAX)) {
    std::fprintf(f, "%*.*g", w, 15, r);
    return;
  }
  const bool negative = r < 0;
  double ip = x, fraction = 0;
  if (x < 0x1p52) {  // from 2^52 up a double is a whole number
    ip = floor_by_powers(x);
    fraction = x - ip;
  }
  const int16_t scaled = d < kMostScaledDigits ? d : kMostScaledDigits;
  double p = 1;
  for (int16_t k = scaled; k > 0; --k) p = p * 10;
  double n = floor_by_powers(fraction * p + 0.5);
  if (n >= p) {
    n = n - p;
    ip = ip + 1;
  }
  // The width left for the integer part wraps at 16 bits as the machine's subtraction does; a
  // width too small is no width (a negative one would left-justify).
  int16_t width = d > 0 ? static_cast<int16_t>(static_cast<int16_t>(w - d) - 1) : w;
  if (width < 0) width = 0;
  // A whole number with a precision of 320 digits is written with all of its digits.
  std::fprintf(f, "%*.*g", width, 320, negative ? -ip : ip);
  if (d <= 0) return;
  std::fputc('.', f);
  double t = p / 10;
  for (int16_t k = scaled; k > 0; --k) {
    int16_t digit = ops::truncate(n / t);
    if (digit > 9) digit = 9;
    if (digit < 0) digit = 0;
    n = n - digit * t;
    std::fputc('0' + digit, f);
    t = t / 10;
  }
  for (int16_t k = scaled; k < d; ++k) std::fputc('0', f);
}

void write_floating_point(std::FILE* f, double r, int16_t w) {
  const int width = w > kFloatMinimumWidth ? w : kFloatMinimumWidth;
  if (!std::isfinite(r)) {
    std::fprintf(f, "%*g", width, r);
    return;
  }
  const int places = width - kExponentDigits - 5;
  const int shown = places < kExactDigits ? places : kExactDigits;
  char text[kDigitsBytes];
  // -0.0 is not below zero: it is written with a blank, as 0.0 is.
  const int exponent = float_digits(std::fabs(r), shown, text);
  std::fprintf(f, "%c%s", r < 0 ? '-' : ' ', text);
  for (int k = shown; k < places; ++k) std::fputc('0', f);
  std::fprintf(f, "e%c%0*d", exponent < 0 ? '-' : '+', kExponentDigits, std::abs(exponent));
}

}  // namespace zuvu
