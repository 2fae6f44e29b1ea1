#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "core/number_text.h"

namespace gauss {
namespace {

struct TFormatCase {
  double Value;
  const char* Text;  // with "." as the separator
};

void PrintTo(const TFormatCase& c, std::ostream* out) {
  *out << '"' << c.Text << '"';
}

// One row per line; the comments name the rows that were once hard.
const TFormatCase kFormatCases[] = {
    {125, "125"},
    {-1, "-1"},
    {0.5, "0.5"},
    {1.0 / 3.0, "0.333333333333333"},
    {2.0 / 3.0, "0.666666666666667"},
    {-2.0 / 3.0, "-0.666666666666667"},
    {0.30000000000000004, "0.3"},
    {12345.678, "12345.678"},
    {1e14, "100000000000000"},
    {999999999999999, "999999999999999"},
    {999999999999999.625, "1E15"},  // the carry lengthens the digits: scientific
    {1e15, "1E15"},
    {1234567890123456, "1.23456789012346E15"},
    {9007199254740992, "9.00719925474099E15"},  // 2^53
    {123456789012345680, "1.23456789012346E17"},
    {0.0001, "0.0001"},
    {0.000123, "0.000123"},
    {0.00009999, "9.999E-5"},
    {1e-5, "1E-5"},
    {1e-6, "1E-6"},
    {1e-8, "1E-8"},
    {1.5e-10, "1.5E-10"},
    {1e-17, "1E-17"},
    {0x1p-54, "5.55111512312578E-17"},
    {1e100, "1E100"},
    {std::numeric_limits<double>::max(), "1.79769313486232E308"},
    {std::numeric_limits<double>::denorm_min(), "4.94065645841247E-324"},
    {0.0, "0"},
    {-0.0, "0"},
    // 1.500653042166744999263983...: 18 digits end in ...674500, whose 16th
    // digit rounds up; a single rounding to 15 digits would end in ...674.
    {1.500653042166745, "1.50065304216675"},
    {999999999999999.4, "999999999999999"},
    {999999999999999.6, "1E15"},
    {0.000099999999999999996, "0.0001"},  // rounds up into fixed notation
    {-1e-300, "-1E-300"},
    {10, "10"},
    {100.25, "100.25"},
    {-0.001, "-0.001"},
    {123456789012345.6, "123456789012346"},
    {1e16, "1E16"},
    {-1.2345e-20, "-1.2345E-20"},
    {5.2901712799999995e-16, "5.29017128E-16"},
    // The exact value of 1000000000000000.125 ties at the 18th digit.
    {1000000000000000.125, "1E15"},
};

class FormatNumberTest : public ::testing::TestWithParam<TFormatCase> {};

TEST_P(FormatNumberTest, WithFullStop) {
  const auto separator = TDecimalSeparator::FromUtf8(".").value();
  EXPECT_EQ(FormatNumber(GetParam().Value, separator), GetParam().Text);
}

TEST_P(FormatNumberTest, WithCommaOnlyTheSeparatorChanges) {
  std::string expected = GetParam().Text;
  for (char& c : expected)
    if (c == '.') c = ',';
  const auto separator = TDecimalSeparator::FromUtf8(",").value();
  EXPECT_EQ(FormatNumber(GetParam().Value, separator), expected);
}

INSTANTIATE_TEST_SUITE_P(Examples, FormatNumberTest, ::testing::ValuesIn(kFormatCases));

TEST(FormatNumberTest, UsesTheGivenSeparatorWhateverCharacterItIs) {
  EXPECT_EQ(FormatNumber(0.5, TDecimalSeparator::FromUtf8(",").value()), "0,5");
  EXPECT_EQ(FormatNumber(-2.5e-7, TDecimalSeparator::FromUtf8("\u066B").value()), "-2\u066B5E-7");
}

TEST(FormatNumberTest, NeverLongerThanTwentyTwoCharacters) {
  // The longest texts: a sign, 15 digits, the separator and a three-digit
  // negative exponent.
  const auto separator = TDecimalSeparator();
  EXPECT_EQ(FormatNumber(-1.23456789012345e-300, separator), "-1.23456789012345E-300");
  EXPECT_EQ(FormatNumber(-1.23456789012345e-300, separator).size(), 22u);
  EXPECT_EQ(FormatNumber(-0.000123456789012345, separator), "-0.000123456789012345");
}

// FormatNumberTo writes FormatNumber's text into a buffer and stays inside
// kMaxNumberTextBytes, also for the longest texts with a separator of four
// UTF-8 bytes; not a byte after the text is touched.
TEST(FormatNumberTest, IntoABufferTheSameTextWithinItsBound) {
  const auto emoji = TDecimalSeparator::FromUtf8("\U0001F600").value();
  struct TCase {
    double Value;
    std::string Text;
  };
  const TCase cases[] = {
      {-1.23456789012345e-300, "-1\U0001F60023456789012345E-300"},
      {-0.000123456789012345, "-0\U0001F600000123456789012345"},
      {-12345678901234.5, "-12345678901234\U0001F6005"},
      {1e15, "1E15"},
      {0.0, "0"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Text);
    std::array<char, kMaxNumberTextBytes + 8> buffer;
    buffer.fill('#');
    char* end = FormatNumberTo(buffer.data(), c.Value, emoji);
    EXPECT_EQ(std::string(buffer.data(), static_cast<std::size_t>(end - buffer.data())), c.Text);
    EXPECT_LE(static_cast<std::size_t>(end - buffer.data()), kMaxNumberTextBytes);
    EXPECT_TRUE(std::all_of(end, buffer.data() + buffer.size(), [](char b) { return b == '#'; }));
    EXPECT_EQ(FormatNumber(c.Value, emoji), c.Text);
  }
  EXPECT_EQ(std::string("-1\U0001F60023456789012345E-300").size(), kMaxNumberTextBytes);
}

TEST(FormatNumberTest, NonFiniteValuesHaveANameThoughNoneIsEverShown) {
  const TDecimalSeparator separator;
  EXPECT_EQ(FormatNumber(std::numeric_limits<double>::infinity(), separator), "INF");
  EXPECT_EQ(FormatNumber(-std::numeric_limits<double>::infinity(), separator), "INF");
  EXPECT_EQ(FormatNumber(std::numeric_limits<double>::quiet_NaN(), separator), "NAN");
}

}  // namespace
}  // namespace gauss
