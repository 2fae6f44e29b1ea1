// The extended-precision value in which every formula of the solver and of the
// number reader is evaluated: the x87 extended format, a 64-bit significand
// with an explicit integer bit and a 15-bit exponent (normal values from
// 2^-16382, subnormals down to 2^-16445, the largest finite value
// (2^64 - 1) x 2^16320), each operation rounded to nearest, ties to even. A
// value becomes a double only where it is stored (StoreDouble), so every stored
// result is rounded twice, first to 64 bits and then to 53.
//
// Two backends give the same bits for every operation:
// - native: the x87 long double of g++ on x86-64, operations inline;
// - MPFR (GAUSS_EXTENDED_MPFR): 64-bit MPFR numbers confined to the format's
//   exponent range with gradual underflow, for machines whose long double is
//   something else (ARM, MSVC). Values live in the object itself, so no
//   operation allocates.
// The build picks one (GAUSS_EXTENDED_BACKEND); this header is the only place
// that knows which, and the solver and number text compile unchanged on both.
//
// No operation fails: a result beyond the range is an infinity and one without
// a value a NaN, until StoreDouble raises the fault. Nothing here allocates but
// the message of that fault and the MPFR backend's table of PowerOfTen.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace gauss {

// The 80-bit encoding of an extended value: the sign and the biased 15-bit
// exponent, then the 64-bit significand with its explicit integer bit. A value
// has the same encoding on every backend; a NaN is always the x87 default
// NaN (0xFFFF, 0xC000000000000000).
struct TExtendedBits {
  std::uint16_t SignExponent = 0;
  std::uint64_t Significand = 0;
  friend bool operator==(const TExtendedBits&, const TExtendedBits&) = default;
};

#if defined(GAUSS_EXTENDED_MPFR)

inline constexpr const char* kExtendedBackend = "mpfr";

class TExtended {
 public:
  constexpr TExtended() = default;
  // Exact: every double is an extended value.
  constexpr explicit TExtended(double value) noexcept {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    negative_ = (bits >> 63) != 0;
    const auto biased = static_cast<int>((bits >> 52) & 0x7FF);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    if (biased == 0x7FF) {
      kind_ = fraction != 0 ? TKind::kiNaN : TKind::kiInfinite;
    } else if (biased != 0) {
      SetRegular(fraction | std::uint64_t{1} << 52, biased - 1075);
    } else if (fraction != 0) {
      SetRegular(fraction, -1074);
    }
  }
  // Exact: every 64-bit integer fits the significand.
  static constexpr TExtended FromInteger(std::uint64_t value) noexcept {
    TExtended result;
    if (value != 0) result.SetRegular(value, 0);
    return result;
  }
  // 10^exponent rounded to a 64-bit significand. Defined for the exponents the
  // number reader scales by: 0 to 31, the multiples of 32 up to 480 and the
  // multiples of 512 up to 4608; any other exponent fails an assertion. The
  // first call computes all of them once, which allocates inside MPFR; no
  // later call allocates.
  static TExtended PowerOfTen(int exponent);

  // One rounding to the extended format, as the x87 gives it.
  friend TExtended operator+(TExtended a, TExtended b) noexcept;
  friend TExtended operator-(TExtended a, TExtended b) noexcept;
  friend TExtended operator*(TExtended a, TExtended b) noexcept;
  friend TExtended operator/(TExtended a, TExtended b) noexcept;
  friend constexpr TExtended operator-(TExtended a) noexcept {
    a.negative_ = !a.negative_;
    return a;
  }

  // False for an infinity or a NaN: once a result went beyond the largest
  // extended value or had none.
  bool IsFinite() const noexcept { return kind_ == TKind::kiZero || kind_ == TKind::kiRegular; }
  bool IsZero() const noexcept { return kind_ == TKind::kiZero; }
  bool SignBit() const noexcept { return negative_; }

  // The nearest double, ties to even, subnormals included; beyond the double
  // range an infinity.
  double RoundToDouble() const noexcept;

  TExtendedBits Encoding() const noexcept;
  // The value of a valid encoding (integer bit set exactly when the biased
  // exponent is not zero); for tests that need values no double holds. An
  // invalid encoding fails an assertion.
  static TExtended FromEncoding(TExtendedBits bits);

 private:
  friend class TMpfrView;  // lends the value to MPFR (extended_mpfr.cpp)
  enum class TKind : std::uint8_t { kiZero, kiRegular, kiInfinite, kiNaN };

  // value = integer x 2^scale, integer not zero.
  constexpr void SetRegular(std::uint64_t integer, int scale) {
    const int shift = std::countl_zero(integer);
    significand_ = integer << shift;
    exponent_ = scale + 64 - shift;
    kind_ = TKind::kiRegular;
  }

  // A regular value is 0.significand_ x 2^exponent_ with the top bit of
  // significand_ set: MPFR's own layout, so that an operation hands it over
  // without conversion.
  std::uint64_t significand_ = 0;
  std::int32_t exponent_ = 0;
  TKind kind_ = TKind::kiZero;
  bool negative_ = false;
};

#else

inline constexpr const char* kExtendedBackend = "native";

static_assert(std::numeric_limits<long double>::digits == 64 &&
                  std::numeric_limits<long double>::max_exponent == 16384 &&
                  std::numeric_limits<long double>::min_exponent == -16381 &&
                  std::numeric_limits<long double>::has_denorm == std::denorm_present &&
                  std::endian::native == std::endian::little,
              "long double must be the x87 80-bit extended format (else build with the MPFR "
              "backend)");

class TExtended {
 public:
  constexpr TExtended() = default;
  // Exact: every double is an extended value.
  constexpr explicit TExtended(double value) noexcept : value_(value) {}
  // Exact: every 64-bit integer fits the significand.
  static constexpr TExtended FromInteger(std::uint64_t value) noexcept {
    return TExtended(static_cast<long double>(value), 0);
  }
  // 10^exponent rounded to a 64-bit significand. Defined for the exponents the
  // number reader scales by: 0 to 31, the multiples of 32 up to 480 and the
  // multiples of 512 up to 4608; any other exponent fails an assertion.
  static TExtended PowerOfTen(int exponent);

  // One rounding to the extended format, by the x87 itself.
  friend TExtended operator+(TExtended a, TExtended b) noexcept { return {a.value_ + b.value_, 0}; }
  friend TExtended operator-(TExtended a, TExtended b) noexcept { return {a.value_ - b.value_, 0}; }
  friend TExtended operator*(TExtended a, TExtended b) noexcept { return {a.value_ * b.value_, 0}; }
  friend TExtended operator/(TExtended a, TExtended b) noexcept { return {a.value_ / b.value_, 0}; }
  friend TExtended operator-(TExtended a) noexcept { return {-a.value_, 0}; }

  // False for an infinity or a NaN: once a result went beyond the largest
  // extended value or had none.
  bool IsFinite() const noexcept { return std::isfinite(value_); }
  bool IsZero() const noexcept { return value_ == 0; }
  bool SignBit() const noexcept { return std::signbit(value_); }

  // The nearest double, ties to even; beyond the double range an infinity.
  double RoundToDouble() const noexcept { return static_cast<double>(value_); }

  TExtendedBits Encoding() const noexcept {
    if (std::isnan(value_)) return {0xFFFF, std::uint64_t{0xC} << 60};
    TExtendedBits bits;
    std::memcpy(&bits.Significand, &value_, sizeof bits.Significand);
    std::memcpy(&bits.SignExponent, reinterpret_cast<const char*>(&value_) + 8,
                sizeof bits.SignExponent);
    return bits;
  }
  // The value of a valid encoding (integer bit set exactly when the biased
  // exponent is not zero); for tests that need values no double holds.
  static TExtended FromEncoding(TExtendedBits bits) noexcept {
    TExtended result;
    std::memcpy(&result.value_, &bits.Significand, sizeof bits.Significand);
    std::memcpy(reinterpret_cast<char*>(&result.value_) + 8, &bits.SignExponent,
                sizeof bits.SignExponent);
    return result;
  }

 private:
  constexpr TExtended(long double value, int) noexcept : value_(value) {}
  long double value_ = 0;
};

#endif

// StoreDouble's fault for a rounded value that is not finite: throws
// EInvalidOp for a NaN, EOverflow for an infinity (both in core/exceptions.h).
[[noreturn]] void ThrowStoreFault(double rounded);

// Rounds value to the nearest double and writes it to destination. A value
// whose rounded magnitude is beyond the largest double raises EOverflow, a NaN
// raises EInvalidOp; either leaves destination as it was. A value below the
// normal range is stored as a subnormal or zero without a fault. Allocates
// nothing but the message of the exception it raises.
inline void StoreDouble(double& destination, TExtended value) {
  const double rounded = value.RoundToDouble();
  if (!std::isfinite(rounded)) [[unlikely]]
    ThrowStoreFault(rounded);
  destination = rounded;
}

}  // namespace gauss
