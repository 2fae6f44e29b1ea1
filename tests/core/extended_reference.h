// An independent reference for extended values: MPFR numbers of 64 bits in
// MPFR's default (practically unbounded) exponent range, encoded by hand, and
// a readable form of an encoding for failure messages.
#pragma once

#include <cassert>
#include <cstdint>
#include <cstdio>
#include <ostream>

#include <mpfr.h>

#include "core/extended.h"

namespace gauss {

inline void PrintTo(const TExtendedBits& bits, std::ostream* out) {
  char text[40];
  std::snprintf(text, sizeof text, "{0x%04X, 0x%016llX}", bits.SignExponent,
                static_cast<unsigned long long>(bits.Significand));
  *out << text;
}

}  // namespace gauss

namespace gauss::testing {

// The encoding of a non-zero x with a 64-bit significand in the normal range of
// the extended format.
inline TExtendedBits ReferenceEncoding(const mpfr_t x) {
  assert(mpfr_regular_p(x) && mpfr_get_prec(x) <= 64);
  const mpfr_exp_t e = mpfr_get_exp(x);  // x = 0.1... x 2^e
  assert(e - 1 >= -16382 && e - 1 <= 16383);
  mpfr_t integer, high;
  mpfr_init2(integer, 64);
  mpfr_init2(high, 64);
  mpfr_abs(integer, x, MPFR_RNDN);
  mpfr_mul_2si(integer, integer, 64 - e, MPFR_RNDN);  // exact: the significand as an integer
  mpfr_div_2ui(high, integer, 32, MPFR_RNDN);
  mpfr_floor(high, high);
  const std::uint64_t upper = mpfr_get_ui(high, MPFR_RNDN);
  mpfr_mul_2ui(high, high, 32, MPFR_RNDN);
  mpfr_sub(integer, integer, high, MPFR_RNDN);
  const std::uint64_t lower = mpfr_get_ui(integer, MPFR_RNDN);
  mpfr_clear(integer);
  mpfr_clear(high);
  const auto sign = static_cast<std::uint16_t>(mpfr_signbit(x) ? 0x8000 : 0);
  return {static_cast<std::uint16_t>(sign | (e - 1 + 16383)), upper << 32 | lower};
}

// 10^exponent rounded to 64 bits.
inline TExtendedBits ReferencePowerOfTen(int exponent) {
  mpfr_t power;
  mpfr_init2(power, 64);
  mpfr_ui_pow_ui(power, 10, static_cast<unsigned long>(exponent), MPFR_RNDN);
  const TExtendedBits bits = ReferenceEncoding(power);
  mpfr_clear(power);
  return bits;
}

// numerator / 10^exponent with the power rounded to 64 bits first, as the
// number reader scales: two roundings.
inline TExtendedBits ReferenceQuotientByPowerOfTen(unsigned long numerator, int exponent) {
  mpfr_t power, quotient;
  mpfr_init2(power, 64);
  mpfr_init2(quotient, 64);
  mpfr_ui_pow_ui(power, 10, static_cast<unsigned long>(exponent), MPFR_RNDN);
  mpfr_ui_div(quotient, numerator, power, MPFR_RNDN);
  const TExtendedBits bits = ReferenceEncoding(quotient);
  mpfr_clear(power);
  mpfr_clear(quotient);
  return bits;
}

}  // namespace gauss::testing
