// The first of the two roundings of number text: the exact value of a double
// rounded to 18 significant decimal digits, to nearest with ties to even.
#pragma once

#include <array>

namespace gauss {

inline constexpr int kGuardedDigits = 18;

// 0.d1 d2 ... d18 x 10^Exponent, the digits as the characters '0' to '9' with
// d1 not '0'. Trailing zeros are kept.
struct TGuardedDecimal {
  std::array<char, kGuardedDigits> Digits;
  int Exponent;
};

// The magnitude of a finite, non-zero double, rounded to 18 significant digits.
// Defined for such a value only. Never fails; allocates nothing.
TGuardedDecimal RoundToGuardedDigits(double value) noexcept;

}  // namespace gauss
