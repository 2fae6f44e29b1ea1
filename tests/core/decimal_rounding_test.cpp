// The first rounding of number text against the standard library's exact
// conversion with 17 digits after the first, on the inputs where a shortcut
// could go wrong: every magnitude, exact ties at the 18th digit, neighbours of
// the powers of ten and integers. This checks the integer way (about 1E-15 to
// 1E18) against the library; outside it the code itself uses the library, and
// number_text_reference_test.cpp checks every binary exponent against exact
// integer arithmetic instead.
#include "core/decimal_rounding.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "test_random.h"

namespace gauss {
namespace {

constexpr std::uint64_t kSeed = 20261222;

// The reference: "d.ddddddddddddddddde[+-]x" read back into digits and
// exponent.
std::string Expected(double magnitude) {
  char buffer[32];
  const auto written =
      std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific, 17);
  const std::string text(buffer, written.ptr);
  const int exponent = std::stoi(text.substr(text.find('e') + 1));
  return text.substr(0, 1) + text.substr(2, 17) + " " + std::to_string(exponent + 1);
}

std::string Actual(double value) {
  const TGuardedDecimal decimal = RoundToGuardedDigits(value);
  return std::string(decimal.Digits.data(), decimal.Digits.size()) + " " +
         std::to_string(decimal.Exponent);
}

void ExpectSameRounding(double value) {
  ASSERT_EQ(Actual(value), Expected(std::fabs(value)))
      << "value bits 0x" << std::hex << std::bit_cast<std::uint64_t>(value);
}

TEST(RoundToGuardedDigitsTest, RandomDoublesOfEveryMagnitude) {
  testing::TTestRandom random(kSeed);
  SCOPED_TRACE(random.Replay());
  for (int i = 0; i < 300000; ++i) {
    // Uniform bit patterns cover every exponent and sign, subnormals included.
    const double value = std::bit_cast<double>(random.Bits());
    if (!std::isfinite(value) || value == 0) continue;
    ExpectSameRounding(value);
    if (::testing::Test::HasFatalFailure()) return;
  }
}

TEST(RoundToGuardedDigitsTest, RandomSignificandsFromTinyResiduesToHugeIntegers) {
  testing::TTestRandom random(kSeed + 1);
  SCOPED_TRACE(random.Replay());
  for (int i = 0; i < 600000; ++i) {
    // 2^-120 to 2^70: about 7.5E-37 to 1.2E21, where most results lie.
    const std::uint64_t significand = (random.Bits() >> 11) | (std::uint64_t{1} << 52);
    const int exponent = static_cast<int>(random.Between(-172, 17));
    ExpectSameRounding(std::ldexp(static_cast<double>(significand), exponent));
    if (::testing::Test::HasFatalFailure()) return;
  }
}

TEST(RoundToGuardedDigitsTest, ExactTiesAtTheEighteenthDigitGoToEven) {
  // m x 2^-k with m odd is m x 5^k x 10^-k: when m x 5^k has 19 digits, the
  // 19th is a 5 with nothing after it, a tie for the 18-digit rounding.
  testing::TTestRandom random(kSeed + 2);
  SCOPED_TRACE(random.Replay());
  for (int k = 3; k <= 27; ++k) {
    std::uint64_t five = 1;
    for (int i = 0; i < k; ++i)
      five *= 5;
    const std::uint64_t low = 1000000000000000000 / five + 1;
    const std::uint64_t high = std::min<std::uint64_t>(
        std::numeric_limits<std::uint64_t>::max() / five, std::uint64_t{1} << 53);
    for (int i = 0; i < 4000; ++i) {
      const std::uint64_t m = (low + random.Below(high - low)) | 1;
      if (m >= high) continue;
      const __uint128_t scaled = static_cast<__uint128_t>(m) * five;
      if (scaled < 1000000000000000000 || scaled >= static_cast<__uint128_t>(10000000000000000000u))
        continue;
      ExpectSameRounding(std::ldexp(static_cast<double>(m), -k));
      if (::testing::Test::HasFatalFailure()) return;
    }
  }
}

TEST(RoundToGuardedDigitsTest, NeighboursOfThePowersOfTen) {
  for (int j = -330; j <= 308; ++j) {
    double value = std::strtod(("1e" + std::to_string(j)).c_str(), nullptr);
    if (value == 0) continue;
    for (int step = 0; step < 4; ++step)
      value = std::nextafter(value, 0.0);
    for (int step = 0; step < 8; ++step) {
      if (value != 0 && std::isfinite(value)) ExpectSameRounding(value);
      value = std::nextafter(value, std::numeric_limits<double>::infinity());
    }
    if (::testing::Test::HasFatalFailure()) return;
  }
}

TEST(RoundToGuardedDigitsTest, Integers) {
  for (std::uint64_t n = 1; n <= 100000; ++n)
    ExpectSameRounding(static_cast<double>(n));
  testing::TTestRandom random(kSeed + 3);
  SCOPED_TRACE(random.Replay());
  for (int i = 0; i < 100000; ++i) {
    const std::uint64_t bits = random.Bits();
    const std::uint64_t n = bits >> random.Below(64);
    if (n != 0) ExpectSameRounding(static_cast<double>(n));
    if (::testing::Test::HasFatalFailure()) return;
  }
}

TEST(RoundToGuardedDigitsTest, Extremes) {
  for (const double value :
       {std::numeric_limits<double>::max(), std::numeric_limits<double>::min(),
        std::numeric_limits<double>::denorm_min(), 1.0, 0.1, 1.500653042166745, -2.0 / 3}) {
    ExpectSameRounding(value);
  }
}

}  // namespace
}  // namespace gauss
