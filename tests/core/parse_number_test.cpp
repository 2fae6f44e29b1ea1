#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "core/exceptions.h"
#include "core/number_text.h"
#include "extended_reference.h"

namespace gauss {
namespace {

const TDecimalSeparator kFullStop = TDecimalSeparator();
const TDecimalSeparator kComma = TDecimalSeparator::FromUtf8(",").value();

std::string WithComma(std::string text) {
  for (char& c : text)
    if (c == '.') c = ',';
  return text;
}

// What storing the parsed value gives: a double, or nothing when the store
// overflows.
std::optional<double> Stored(TExtended value) {
  double stored = 0;
  try {
    StoreDouble(stored, value);
  } catch (const EOverflow&) {
    return std::nullopt;
  }
  return stored;
}

struct TAcceptedCase {
  const char* Text;              // with "." as the separator
  std::optional<double> Stored;  // nothing: storing it raises EOverflow
  bool NegativeZero = false;
};

void PrintTo(const TAcceptedCase& c, std::ostream* out) {
  *out << "'" << c.Text << "'";
}

const TAcceptedCase kAcceptedCases[] = {
    {"125", 125},
    {"00125", 125},
    {"125.000", 125},
    {"  -2.5  ", -2.5},
    {"+3", 3},
    {".5", 0.5},
    {"5.", 5},
    {".", 0},
    {.Text = "-.", .Stored = 0, .NegativeZero = true},
    {.Text = "-0", .Stored = 0, .NegativeZero = true},
    {"1e3", 1000},
    {"1E+3", 1000},
    {"2.5e-3", 0.0025},
    {"1e", 1},
    {"1e+", 1},
    {"1e-", 1},
    {"0e4999", 0},
    {"1e400", std::nullopt},
    {"1e-400", 0},
    {"1.7976931348623158e308", std::numeric_limits<double>::max()},
    {"1.7976931348623159e308", std::nullopt},
    {"4.9e-324", std::numeric_limits<double>::denorm_min()},
    {"2.4e-324", 0},
    // Rounded twice: stored one step below the double nearest the decimal.
    {"529.017128e-18", 5.2901712799999995e-16},
    {"0.1", 0.1},
    {"1e0004", 10000},
    {"-1E-4", -0.0001},
    {"123456789012345678901234567890", 1.2345678901234568e29},
    {"0.000000000000000000000000000001", 1e-30},
};

class ParseAcceptedTest : public ::testing::TestWithParam<TAcceptedCase> {};

void ExpectAccepted(const TAcceptedCase& c, const std::string& text,
                    const TDecimalSeparator& separator) {
  SCOPED_TRACE("text: '" + text + "'");
  const std::optional<double> stored = Stored(ParseNumber(text, separator));
  ASSERT_EQ(stored.has_value(), c.Stored.has_value());
  if (!stored) return;
  EXPECT_EQ(*stored, *c.Stored);
  EXPECT_EQ(std::signbit(*stored), c.NegativeZero || std::signbit(*c.Stored));
}

TEST_P(ParseAcceptedTest, WithFullStop) {
  ExpectAccepted(GetParam(), GetParam().Text, kFullStop);
}

TEST_P(ParseAcceptedTest, WithComma) {
  ExpectAccepted(GetParam(), WithComma(GetParam().Text), kComma);
}

INSTANTIATE_TEST_SUITE_P(Examples, ParseAcceptedTest, ::testing::ValuesIn(kAcceptedCases));

// clang-format off
const char* const kRejectedTexts[] = {
    "1e4933",
    "1e0004999",
    "1e5000",
    "0e5000",
    "1e-5000",
    "",
    "   ",
    "abc",
    "INF",
    "NAN",
    "0x10",
    "1 000",
    "- 5",
    "1 e5",
    "1e 5",
    "--5",
    "+-5",
    "1.2.3",
    "+",
    "-",
    "e5",
    "\t1",
    "1\t",
    "1e+-5",
    "1e5.5",
    "1ee5",
    "inf",
    "nan",
    "1_000",
    "\u00A01",  // a no-break space (C2 A0 in UTF-8) before the 1
    "1 .5",
    "1. 5",
    " + 1",
    "E",
    "-e",
    "1e99999",
    "1234567:",    // ":" follows "9": not a digit, also in a word of eight bytes
    "12345678/9",  // "/" comes just before "0"
};
// clang-format on

class ParseRejectedTest : public ::testing::TestWithParam<const char*> {};

void ExpectRejected(const std::string& text, const TDecimalSeparator& separator) {
  try {
    ParseNumber(text, separator);
    ADD_FAILURE() << "accepted '" << text << "'";
  } catch (const EConvertError& error) {
    EXPECT_EQ(error.Message(), "'" + text + "' is not a valid floating point value");
  }
}

TEST_P(ParseRejectedTest, WithFullStop) {
  ExpectRejected(GetParam(), kFullStop);
}
TEST_P(ParseRejectedTest, WithComma) {
  ExpectRejected(WithComma(GetParam()), kComma);
}

INSTANTIATE_TEST_SUITE_P(Examples, ParseRejectedTest, ::testing::ValuesIn(kRejectedTexts));

TEST(ParseNumberTest, OnlyTheGivenSeparatorIsRecognised) {
  EXPECT_EQ(Stored(ParseNumber("1,5", kComma)), 1.5);
  ExpectRejected("1,5", kFullStop);
  ExpectRejected("1.5", kComma);
  ExpectRejected(" 1,5 ", kFullStop);

  const auto arabic = TDecimalSeparator::FromUtf8("\u066B").value();
  EXPECT_EQ(Stored(ParseNumber("-2\u066B25", arabic)), -2.25);
  ExpectRejected("2.5", arabic);
  // Half of a two-byte separator is not the separator.
  ExpectRejected("2\xD9", arabic);
}

TEST(ParseNumberTest, DigitsAreGatheredBeforeTheExponentIsApplied) {
  // 1 followed by 4932 zeros fits the extended range; with 4933 it does not,
  // whatever the exponent says afterwards.
  EXPECT_EQ(Stored(ParseNumber("1" + std::string(4932, '0') + "e-4932", kFullStop)), 1.0);
  EXPECT_THROW(ParseNumber("1" + std::string(4933, '0') + "e-4933", kFullStop), EConvertError);
  // Leading zeros leave the integer at zero.
  EXPECT_EQ(Stored(ParseNumber(std::string(10000, '0') + "1", kFullStop)), 1.0);
  // 6001 significant digits exceed the extended range, even as a fraction.
  EXPECT_THROW(ParseNumber("9." + std::string(6000, '9'), kFullStop), EConvertError);
  // Fraction digits push the scale to -5120 or below: the value is zero.
  EXPECT_EQ(Stored(ParseNumber("0." + std::string(5200, '0') + "1", kFullStop)), 0.0);
}

TEST(ParseNumberTest, ScalingUsesTheThreeRoundedFactors) {
  // 10^4932 = 10^4 x 10^320 x 10^4608 is finite in the extended format; the
  // largest exponent below the limit overflows it.
  EXPECT_TRUE(ParseNumber("1e4932", kFullStop).IsFinite());
  EXPECT_EQ(Stored(ParseNumber("1e4932", kFullStop)), std::nullopt);
  ExpectRejected("1.2e4932", kFullStop);
  // The smallest extended values are subnormal; below them zero. No failure.
  EXPECT_FALSE(ParseNumber("1e-4950", kFullStop).IsZero());
  EXPECT_TRUE(ParseNumber("1e-4999", kFullStop).IsZero());
  // 10^-24 is a single division by the exact 10^24.
  EXPECT_EQ(ParseNumber("3e-24", kFullStop).Encoding(),
            testing::ReferenceQuotientByPowerOfTen(3, 24));
  // 10^-27: 10^27 is exact in 64 bits, 10^28 is not (2^28 divides it only 28
  // times, 5^28 needs 65 bits).
  EXPECT_EQ(ParseNumber("7e-28", kFullStop).Encoding(),
            testing::ReferenceQuotientByPowerOfTen(7, 28));
}

TEST(ParseNumberTest, MessageIsBuiltInAFourThousandCharacterBuffer) {
  const std::string fits(4058, '#');
  try {
    ParseNumber(fits, kFullStop);
    FAIL();
  } catch (const EConvertError& error) {
    EXPECT_EQ(error.Message().size(), 4096u);
    EXPECT_EQ(error.Message(), "'" + fits + "' is not a valid floating point value");
  }
  for (const std::string& text : {std::string(4059, '#'), std::string(1000000, '1') + "x"}) {
    try {
      ParseNumber(text, kFullStop);
      FAIL();
    } catch (const EConvertError& error) {
      EXPECT_EQ(error.Message(), "Format result longer than 4096 characters");
    }
  }
  // Characters, not bytes, are counted: 4058 two-byte letters still fit.
  std::string czech;
  for (int i = 0; i < 4058; ++i)
    czech += "\u0159";
  try {
    ParseNumber(czech, kFullStop);
    FAIL();
  } catch (const EConvertError& error) {
    EXPECT_EQ(error.Message(), "'" + czech + "' is not a valid floating point value");
  }
}

TEST(ParseNumberTest, TheTextIsDataNeverAFormat) {
  ExpectRejected("%s%n%d%%", kFullStop);
  ExpectRejected(std::string("1\0"
                             "2",
                             3),
                 kFullStop);
}

TEST(ParseNumberTest, AMillionCharactersAreReadOrRejected) {
  const std::string longNumber = "0." + std::string(999990, '0') + "5e4999";
  EXPECT_TRUE(ParseNumber(longNumber, kFullStop).IsZero());
  EXPECT_EQ(
      Stored(ParseNumber(std::string(1000000, ' ') + "7" + std::string(1000000, ' '), kFullStop)),
      7.0);
  EXPECT_THROW(ParseNumber(std::string(1000000, '1'), kFullStop), EConvertError);
  EXPECT_EQ(Stored(ParseNumber("1e" + std::string(1000000, '0') + "3", kFullStop)), 1000.0);
}

}  // namespace
}  // namespace gauss
