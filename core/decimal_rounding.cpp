#include "core/decimal_rounding.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace gauss {

namespace {

__extension__ typedef unsigned __int128 TUint128;

constexpr std::uint64_t kLowestGuarded = 100000000000000000;   // 10^17
constexpr std::uint64_t kBeyondGuarded = 1000000000000000000;  // 10^18

// m x 5^q stays below 2^128 for every significand m < 2^53 up to this q.
constexpr int kLargestExactScale = 32;

constexpr auto kPowersOfFive = [] {
  std::array<TUint128, kLargestExactScale + 1> powers{};
  powers[0] = 1;
  for (std::size_t q = 1; q <= kLargestExactScale; ++q)
    powers[q] = powers[q - 1] * 5;
  return powers;
}();

// The general way, for every magnitude: the standard library's exact
// conversion with 17 digits after the first. It is exact but slow, so the
// magnitudes most results have, from about 1E-15 to 1E18, take the integer
// way below, which gives the same digits (the tests compare the two).
TGuardedDecimal ByToChars(double magnitude) {
  char buffer[32];
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, magnitude,
                                     std::chars_format::scientific, kGuardedDigits - 1);
  TGuardedDecimal decimal;
  decimal.Digits[0] = buffer[0];
  std::memcpy(decimal.Digits.data() + 1, buffer + 2, kGuardedDigits - 1);
  const char* exponentSign = buffer + kGuardedDigits + 2;  // past the digits, "." and "e"
  int exponent = 0;
  std::from_chars(exponentSign + 1, written.ptr, exponent);
  decimal.Exponent = (*exponentSign == '-' ? -exponent : exponent) + 1;
  return decimal;
}

// |x| x 10^q for |x| = m x 2^e and 0 <= q <= kLargestExactScale, rounded to
// an integer, ties to even. Every step is exact integer arithmetic: m x 5^q
// is below 2^128, and the power of two is a shift whose lost bits decide the
// rounding. So when the integer part has exactly 18 digits, the result is the
// 18-digit rounding of |x| itself.
enum class TScaleFit {
  sfEighteenDigits,
  sfTooLarge,    // 10^18 or more before rounding: q is one too large
  sfOutOfReach,  // fewer than 18 digits, or beyond what the shifts can hold
};

struct TScaled {
  TScaleFit Fit;
  std::uint64_t Rounded;  // with sfEighteenDigits: 10^17 to 10^18, inclusive
};

// Tiny magnitudes, as the residues below an eliminated diagonal (about 1E-16)
// are, need 10^q with q beyond kLargestExactScale: m x 5^q then takes up to
// 166 bits, held as high x 2^128 + low. Such a q only comes with a large
// negative e, so the power of two is always a right shift.
constexpr int kLargestWideScale = kLargestExactScale + 16;

TScaled Finish(TUint128 whole, bool roundUp);

TScaled ScaleWidely(std::uint64_t m, int e, int q) {
  const TUint128 first = TUint128{m} * kPowersOfFive[kLargestExactScale];  // below 2^128
  const auto factor =
      static_cast<std::uint64_t>(kPowersOfFive[static_cast<std::size_t>(q - kLargestExactScale)]);
  const TUint128 lowProduct = static_cast<std::uint64_t>(first) * TUint128{factor};
  const TUint128 highProduct = static_cast<std::uint64_t>(first >> 64) * TUint128{factor};
  // product = highProduct x 2^64 + lowProduct
  const TUint128 low = lowProduct + (highProduct << 64);
  const std::uint64_t high =
      static_cast<std::uint64_t>(highProduct >> 64) + (low < lowProduct ? 1 : 0);
  const int right = -(e + q);
  if (right <= 64 || right >= 192) return {TScaleFit::sfOutOfReach, 0};
  TUint128 whole;
  bool above, exactHalf;
  if (right < 128) {
    // The result needs at most 64 bits, so what the high word brings in
    // beyond them means "too large".
    if ((high >> (right - 64)) != 0) return {TScaleFit::sfTooLarge, 0};
    whole = (TUint128{high} << (128 - right)) | (low >> right);
    const TUint128 rest = low & ((TUint128{1} << right) - 1);
    const TUint128 half = TUint128{1} << (right - 1);
    above = rest > half;
    exactHalf = rest == half;
  } else {
    const int shift = right - 128;  // 0 to 63
    whole = high >> shift;
    const std::uint64_t restHigh = shift == 0 ? 0 : high & ((std::uint64_t{1} << shift) - 1);
    if (shift == 0) {
      const TUint128 half = TUint128{1} << 127;
      above = low > half;
      exactHalf = low == half;
    } else {
      const std::uint64_t halfHigh = std::uint64_t{1} << (shift - 1);
      above = restHigh > halfHigh || (restHigh == halfHigh && low != 0);
      exactHalf = restHigh == halfHigh && low == 0;
    }
  }
  return Finish(whole, above || (exactHalf && (whole & 1) != 0));
}

TScaled Finish(TUint128 whole, bool roundUp) {
  if (whole >= kBeyondGuarded) return {TScaleFit::sfTooLarge, 0};
  if (whole < kLowestGuarded) return {TScaleFit::sfOutOfReach, 0};
  return {TScaleFit::sfEighteenDigits, static_cast<std::uint64_t>(whole) + roundUp};
}

TScaled ScaleExactly(std::uint64_t m, int e, int q) {
  if (q > kLargestExactScale) return ScaleWidely(m, e, q);
  const TUint128 product = TUint128{m} * kPowersOfFive[static_cast<std::size_t>(q)];
  const int shift = e + q;
  TUint128 whole;
  bool roundUp = false;
  if (shift >= 0) {
    // At 2^64 or more, far beyond 18 digits.
    if (shift >= 64 || (product >> (64 - shift)) != 0) return {TScaleFit::sfTooLarge, 0};
    whole = product << shift;
  } else {
    const int right = -shift;
    if (right >= 128) return {TScaleFit::sfOutOfReach, 0};
    whole = product >> right;
    const TUint128 rest = product & ((TUint128{1} << right) - 1);
    const TUint128 half = TUint128{1} << (right - 1);
    roundUp = rest > half || (rest == half && (whole & 1) != 0);
  }
  if (whole >= kBeyondGuarded) return {TScaleFit::sfTooLarge, 0};
  if (whole < kLowestGuarded) return {TScaleFit::sfOutOfReach, 0};
  return {TScaleFit::sfEighteenDigits, static_cast<std::uint64_t>(whole) + roundUp};
}

// The nine decimal digits of value < 10^9, leading zeros included.
void WriteNineDigits(std::uint32_t value, char* out) {
  for (int i = 8; i >= 0; --i) {
    out[i] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
}

}  // namespace

TGuardedDecimal RoundToGuardedDigits(double value) noexcept {
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(std::fabs(value));
  const int biasedExponent = static_cast<int>(bits >> 52);
  std::uint64_t m = bits & ((std::uint64_t{1} << 52) - 1);
  int e = -1074;
  if (biasedExponent != 0) {
    m |= std::uint64_t{1} << 52;
    e = biasedExponent - 1075;
  }
  // The magnitude m x 2^e lies in [2^p, 2^(p+1)), so its decimal exponent
  // floor(log10 |x|) is floor(p log10 2) or one more. 315653 / 2^20 is log10 2
  // closely enough for every p of a double.
  const int p = e + 63 - std::countl_zero(m);
  int decimalExponent = (p * 315653) >> 20;
  for (int attempt = 0; attempt < 2; ++attempt) {
    const int q = kGuardedDigits - 1 - decimalExponent;
    if (q < 0 || q > kLargestWideScale) break;
    const TScaled scaled = ScaleExactly(m, e, q);
    if (scaled.Fit == TScaleFit::sfTooLarge) {
      ++decimalExponent;
      continue;
    }
    if (scaled.Fit == TScaleFit::sfOutOfReach) break;
    std::uint64_t digits = scaled.Rounded;
    if (digits == kBeyondGuarded) {  // rounded up to the next power of ten
      digits = kLowestGuarded;
      ++decimalExponent;
    }
    TGuardedDecimal decimal;
    constexpr std::uint64_t kHalf = 1000000000;  // 10^9: two halves of nine digits each
    WriteNineDigits(static_cast<std::uint32_t>(digits / kHalf), decimal.Digits.data());
    WriteNineDigits(static_cast<std::uint32_t>(digits % kHalf), decimal.Digits.data() + 9);
    decimal.Exponent = decimalExponent + 1;
    return decimal;
  }
  return ByToChars(std::fabs(value));
}

}  // namespace gauss
