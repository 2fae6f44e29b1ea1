// The extended-precision value in which every formula of the solver and of the
// number reader is evaluated: a 64-bit significand with a 15-bit exponent,
// each operation rounded to nearest, ties to even. A value becomes a double
// only where it is stored (StoreDouble), so every stored result is rounded
// twice, first to 64 bits and then to 53.
//
// The backend here is the x87 extended format, which g++ gives as long double
// on x86-64. The class is the only place that knows it, so that another
// backend with the same rounding can take its place.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

#include "core/exceptions.h"

namespace gauss {

static_assert(std::numeric_limits<long double>::digits == 64 &&
                  std::numeric_limits<long double>::max_exponent == 16384 &&
                  std::numeric_limits<long double>::min_exponent == -16381 &&
                  std::numeric_limits<long double>::has_denorm == std::denorm_present,
              "long double must be the x87 80-bit extended format");

class TExtended {
 public:
  constexpr TExtended() = default;
  // Exact: every double is an extended value.
  constexpr explicit TExtended(double value) : value_(value) {}
  // Exact: every 64-bit integer fits the significand.
  static constexpr TExtended FromInteger(std::uint64_t value) {
    return TExtended(static_cast<long double>(value), 0);
  }
  // 10^exponent rounded to a 64-bit significand. Defined for the exponents the
  // number reader scales by: 0 to 31, the multiples of 32 up to 480 and the
  // multiples of 512 up to 4608.
  static TExtended PowerOfTen(int exponent);

  friend TExtended operator+(TExtended a, TExtended b) { return {a.value_ + b.value_, 0}; }
  friend TExtended operator-(TExtended a, TExtended b) { return {a.value_ - b.value_, 0}; }
  friend TExtended operator*(TExtended a, TExtended b) { return {a.value_ * b.value_, 0}; }
  friend TExtended operator/(TExtended a, TExtended b) { return {a.value_ / b.value_, 0}; }
  friend TExtended operator-(TExtended a) { return {-a.value_, 0}; }

  // False once a result went beyond the largest extended value.
  bool IsFinite() const { return std::isfinite(value_); }
  bool IsZero() const { return value_ == 0; }
  bool SignBit() const { return std::signbit(value_); }

  // The nearest double, ties to even; beyond the double range an infinity.
  double RoundToDouble() const { return static_cast<double>(value_); }

  // The raw value, for tests that compare bits against a reference.
  long double Native() const { return value_; }

 private:
  constexpr TExtended(long double value, int) : value_(value) {}
  long double value_ = 0;
};

[[noreturn]] void ThrowStoreFault(double rounded);

// Rounds value to the nearest double and writes it to destination. A value
// whose rounded magnitude is beyond the largest double raises EOverflow and
// leaves destination as it was; one below the normal range is stored as a
// subnormal or zero without a fault.
inline void StoreDouble(double& destination, TExtended value) {
  const double rounded = value.RoundToDouble();
  if (!std::isfinite(rounded)) [[unlikely]]
    ThrowStoreFault(rounded);
  destination = rounded;
}

}  // namespace gauss
