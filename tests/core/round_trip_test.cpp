// Every text FormatNumber writes reads back, with the same separator, into a
// double whose text is the same.
#include <bit>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <limits>
#include <random>

#include <gtest/gtest.h>

#include "core/exceptions.h"
#include "core/number_text.h"

namespace gauss {
namespace {

constexpr std::uint64_t kSeed = 20261221;
constexpr int kSamples = 300000;

// The text of the four largest doubles reads back beyond the double range.
bool ReadsBackBeyondRange(double value) {
  constexpr double kMax = std::numeric_limits<double>::max();
  const double ulp = kMax - std::nextafter(kMax, 0.0);
  return std::fabs(value) >= kMax - 3 * ulp;
}

void ExpectRoundTrip(double value, const TDecimalSeparator& separator) {
  const std::string text = FormatNumber(value, separator);
  double back = 0;
  StoreDouble(back, ParseNumber(text, separator));
  ASSERT_EQ(FormatNumber(back, separator), text)
      << "value bits 0x" << std::hex << std::bit_cast<std::uint64_t>(value);
}

TEST(RoundTripTest, RandomDoublesOfEveryMagnitude) {
  std::cout << "seed " << kSeed << "\n";
  std::mt19937_64 random(kSeed);
  const TDecimalSeparator separators[] = {TDecimalSeparator(),
                                          TDecimalSeparator::FromUtf8(",").value()};
  for (int i = 0; i < kSamples; ++i) {
    // Uniform bit patterns cover every exponent, subnormals included.
    const double value = std::bit_cast<double>(random());
    if (!std::isfinite(value) || ReadsBackBeyondRange(value)) continue;
    ExpectRoundTrip(value, separators[i % 2]);
    if (::testing::Test::HasFatalFailure()) return;
  }
}

TEST(RoundTripTest, TypicalCellValues) {
  std::mt19937_64 random(kSeed + 1);
  std::uniform_int_distribution<int> numerator(-100000, 100000);
  std::uniform_int_distribution<int> denominator(1, 1000);
  for (int i = 0; i < 100000; ++i) {
    ExpectRoundTrip(static_cast<double>(numerator(random)) / denominator(random),
                    TDecimalSeparator());
    if (::testing::Test::HasFatalFailure()) return;
  }
}

TEST(RoundTripTest, TheLargestDoublesAreTheOneException) {
  double value = std::numeric_limits<double>::max();
  for (int i = 0; i < 4; ++i, value = std::nextafter(value, 0.0)) {
    const std::string text = FormatNumber(value, TDecimalSeparator());
    EXPECT_EQ(text, "1.79769313486232E308");
    double back = 0;
    EXPECT_THROW(StoreDouble(back, ParseNumber(text, TDecimalSeparator())), EOverflow);
    EXPECT_THROW(StoreDouble(back, ParseNumber("-" + text, TDecimalSeparator())), EOverflow);
  }
  // The fifth is written differently and reads back.
  EXPECT_EQ(FormatNumber(value, TDecimalSeparator()), "1.79769313486231E308");
  ExpectRoundTrip(value, TDecimalSeparator());
  EXPECT_FALSE(ReadsBackBeyondRange(value));
}

}  // namespace
}  // namespace gauss
