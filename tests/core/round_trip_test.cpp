// Every text FormatNumber writes reads back, with the same separator, into a
// double whose text is the same; and the value read is, bit for bit, the one
// that a step-by-step MPFR evaluation of the reading rule gives for that text.
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "core/exceptions.h"
#include "core/number_text.h"
#include "stepwise_reference.h"
#include "test_random.h"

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

// The reference reading of a written text: its digits without the sign, the
// separator and the exponent, scaled by 10^(exponent - fraction digits).
TExtendedBits ReferenceReadingOf(const std::string& text, const TDecimalSeparator& separator) {
  std::string digits;
  int fractionDigits = 0;
  int exponent = 0;
  bool inFraction = false;
  const std::string_view sep = separator.Utf8();
  for (std::size_t i = text[0] == '-' ? 1 : 0; i < text.size();) {
    if (text.compare(i, sep.size(), sep) == 0) {
      inFraction = true;
      i += sep.size();
    } else if (text[i] == 'E') {
      exponent = std::stoi(text.substr(i + 1));
      break;
    } else {
      digits += text[i++];
      fractionDigits += inFraction ? 1 : 0;
    }
  }
  TExtendedBits bits = testing::ReferenceReading(digits, exponent - fractionDigits);
  if (text[0] == '-') bits.SignExponent |= 0x8000;
  return bits;
}

void ExpectRoundTrip(double value, const TDecimalSeparator& separator) {
  const std::string text = FormatNumber(value, separator);
  const TExtended read = ParseNumber(text, separator);
  if (text != "0") {
    ASSERT_EQ(read.Encoding(), ReferenceReadingOf(text, separator)) << "text " << text;
  }
  double back = 0;
  StoreDouble(back, read);
  ASSERT_EQ(FormatNumber(back, separator), text)
      << "value bits 0x" << std::hex << std::bit_cast<std::uint64_t>(value);
}

TEST(RoundTripTest, RandomDoublesOfEveryMagnitude) {
  testing::TTestRandom random(kSeed);
  SCOPED_TRACE(random.Replay());
  const TDecimalSeparator separators[] = {TDecimalSeparator(),
                                          TDecimalSeparator::FromUtf8(",").value()};
  for (int i = 0; i < kSamples; ++i) {
    // Uniform bit patterns cover every exponent, subnormals included.
    const double value = std::bit_cast<double>(random.Bits());
    if (!std::isfinite(value) || ReadsBackBeyondRange(value)) continue;
    ExpectRoundTrip(value, separators[i % 2]);
    if (::testing::Test::HasFatalFailure()) return;
  }
}

TEST(RoundTripTest, TypicalCellValues) {
  testing::TTestRandom random(kSeed + 1);
  SCOPED_TRACE(random.Replay());
  for (int i = 0; i < 100000; ++i) {
    const long long numerator = random.Between(-100000, 100000);
    const long long denominator = random.Between(1, 1000);
    ExpectRoundTrip(static_cast<double>(numerator) / static_cast<double>(denominator),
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
