// Number text against references that share nothing with the code: the
// reader's value from a step-by-step MPFR evaluation of its rule, and the first
// rounding of the writer from exact integer arithmetic (GMP) on the double's
// binary value, for every binary exponent a double has.
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <gmp.h>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "core/decimal_rounding.h"
#include "core/number_text.h"
#include "stepwise_reference.h"
#include "test_random.h"

namespace gauss {
namespace {

const TDecimalSeparator kFullStop = TDecimalSeparator();
const TDecimalSeparator kComma = TDecimalSeparator::FromUtf8(",").value();

// A text to read: its digits split into integer and fraction digits, and an
// exponent. The value is digits x 10^(exponent - fraction digits).
struct TReading {
  std::string IntegerDigits;
  std::string FractionDigits;
  int Exponent;
};

std::string TextOf(const TReading& r, const TDecimalSeparator& separator) {
  std::string text = r.IntegerDigits;
  if (!r.FractionDigits.empty()) text.append(separator.Utf8()).append(r.FractionDigits);
  if (r.Exponent != 0) text.append("e").append(std::to_string(r.Exponent));
  return text;
}

void ExpectReferenceReading(const TReading& r, const TDecimalSeparator& separator) {
  const std::string text = TextOf(r, separator);
  SCOPED_TRACE("text '" + text + "'");
  const int n = r.Exponent - static_cast<int>(r.FractionDigits.size());
  ASSERT_EQ(ParseNumber(text, separator).Encoding(),
            testing::ReferenceReading(r.IntegerDigits + r.FractionDigits, n));
}

// Texts whose scale needs one, two or all three factors, in each direction,
// with more digits than 64 bits hold, so that every factor's rounding and the
// order in which they are applied show in the last bits.
const TReading kScaledReadings[] = {
    {.IntegerDigits = "3", .FractionDigits = "", .Exponent = -24},
    {.IntegerDigits = "7", .FractionDigits = "", .Exponent = -28},
    {.IntegerDigits = "123456789012345678901", .FractionDigits = "", .Exponent = -31},
    {.IntegerDigits = "1", .FractionDigits = "2345678901234567890123", .Exponent = 0},
    {.IntegerDigits = "98765432109876543210", .FractionDigits = "987", .Exponent = 45},
    {.IntegerDigits = "2", .FractionDigits = "718281828459045235360287", .Exponent = -77},
    {.IntegerDigits = "31415926535897932384626", .FractionDigits = "", .Exponent = 300},
    {.IntegerDigits = "577215664901532860606512", .FractionDigits = "", .Exponent = -330},
    {.IntegerDigits = "1", .FractionDigits = "6180339887498948482045868", .Exponent = 511},
    {.IntegerDigits = "14142135623730950488", .FractionDigits = "", .Exponent = -512},
    {.IntegerDigits = "299792458", .FractionDigits = "000000000001", .Exponent = 513},
    {.IntegerDigits = "6", .FractionDigits = "02214076", .Exponent = 4000},
    {.IntegerDigits = "6", .FractionDigits = "62607015", .Exponent = -4000},
    {.IntegerDigits = "9999999999999999999999", .FractionDigits = "", .Exponent = 4900},
    {.IntegerDigits = "1", .FractionDigits = "00000000000000000000001", .Exponent = -4900},
    {.IntegerDigits = "529", .FractionDigits = "017128", .Exponent = -18},
    {.IntegerDigits = "17976931348623157", .FractionDigits = "", .Exponent = 292},
    {.IntegerDigits = "49406564584124654", .FractionDigits = "", .Exponent = -340},
    // Around 2^64, where the digits stop fitting a 64-bit integer.
    {.IntegerDigits = "18446744073709551615", .FractionDigits = "", .Exponent = 0},
    {.IntegerDigits = "18446744073709551616", .FractionDigits = "", .Exponent = 0},
    {.IntegerDigits = "1844674407370955161", .FractionDigits = "9", .Exponent = 0},
    {.IntegerDigits = "18446744073709551619", .FractionDigits = "", .Exponent = -3},
    // Scales of -5100 and -5119, the last before the one that gives zero:
    // the exponent -4999 and 101 or 120 fraction digits.
    {.IntegerDigits = "1" + std::string(199, '0'),
     .FractionDigits = std::string(100, '0') + "1",
     .Exponent = -4999},
    {.IntegerDigits = "3" + std::string(199, '7'),
     .FractionDigits = std::string(120, '7'),
     .Exponent = -4999},
};

TEST(ParseNumberReferenceTest, ScaledByTheRoundedPowersOfTen) {
  for (const TReading& r : kScaledReadings) {
    ExpectReferenceReading(r, kFullStop);
    ExpectReferenceReading(r, kComma);
    if (::testing::Test::HasFatalFailure()) return;
  }
}

TEST(ParseNumberReferenceTest, RandomLongTextsOfEveryScale) {
  constexpr std::uint64_t kSeed = 20261223;
  testing::TTestRandom random(kSeed);
  SCOPED_TRACE(random.Replay());
  for (int i = 0; i < 20000; ++i) {
    // 1 to 40 significant digits, some of them after the separator.
    const int length = static_cast<int>(random.Between(1, 40));
    std::string digits(1, static_cast<char>('1' + random.Below(9)));
    for (int d = 1; d < length; ++d)
      digits += static_cast<char>('0' + random.Below(10));
    const int fraction = static_cast<int>(random.Between(0, length));
    // The value is about 10^(length - 1 + n); it is kept within 10^+-4900,
    // inside the normal range of the extended format.
    const int n = static_cast<int>(random.Between(-4900, 4900)) - (length - 1);
    const TReading r{digits.substr(0, static_cast<std::size_t>(length - fraction)),
                     digits.substr(static_cast<std::size_t>(length - fraction)), n + fraction};
    ExpectReferenceReading(r, i % 2 == 0 ? kFullStop : kComma);
    if (::testing::Test::HasFatalFailure()) return;
  }
}

// The exact decimal expansion of |x| = m x 2^e, rounded to 18 significant
// digits with ties to even, as "d1...d18 N" for 0.d1...d18 x 10^N. For e >= 0
// the value is the integer m x 2^e; for e < 0 it is m x 5^-e / 10^-e, whose
// digits are those of the integer m x 5^-e.
std::string ExactGuardedDigits(double value) {
  int e = 0;
  const double fraction = std::frexp(std::fabs(value), &e);  // fraction in [0.5, 1)
  // |x| = m x 2^(e - 64), m below 2^64, exactly.
  const auto m = static_cast<std::uint64_t>(std::ldexp(fraction, 64));
  e -= 64;
  mpz_t integer;
  mpz_init(integer);
  mpz_import(integer, 1, 1, sizeof m, 0, 0, &m);
  long pointShift = 0;  // the value is integer x 10^pointShift
  if (e >= 0) {
    mpz_mul_2exp(integer, integer, static_cast<mp_bitcnt_t>(e));
  } else {
    mpz_t five;
    mpz_init(five);
    mpz_ui_pow_ui(five, 5, static_cast<unsigned long>(-e));
    mpz_mul(integer, integer, five);
    mpz_clear(five);
    pointShift = e;
  }
  char* text = mpz_get_str(nullptr, 10, integer);
  std::string digits(text);
  void (*release)(void*, std::size_t) = nullptr;
  mp_get_memory_functions(nullptr, nullptr, &release);
  release(text, std::strlen(text) + 1);
  mpz_clear(integer);

  long exponent = static_cast<long>(digits.size()) + pointShift;
  if (digits.size() <= 18) {
    digits.resize(18, '0');
  } else {
    const std::string rest = digits.substr(18);
    digits.resize(18);
    bool up = rest[0] > '5';
    if (rest[0] == '5') {
      const bool beyondHalf = rest.find_first_not_of('0', 1) != std::string::npos;
      up = beyondHalf || (digits[17] - '0') % 2 == 1;
    }
    if (up) {
      int i = 17;
      while (i >= 0 && digits[i] == '9')
        digits[i--] = '0';
      if (i >= 0) {
        ++digits[i];
      } else {
        digits[0] = '1';
        ++exponent;
      }
    }
  }
  return digits + " " + std::to_string(exponent);
}

std::string Guarded(double value) {
  const TGuardedDecimal decimal = RoundToGuardedDigits(value);
  return std::string(decimal.Digits.data(), decimal.Digits.size()) + " " +
         std::to_string(decimal.Exponent);
}

TEST(ExactReferenceTest, HandWorkedExpansions) {
  // 2^-54 = 5.5511151231257827021181583404541015625E-17: the 19th digit is 0.
  // 1.500653042166745 is stored as 1.500653042166744999263983...: the 19th
  // digit is 9, so 18 digits round up to ...674500. 0.1 is
  // 0.1000000000000000055511...: a 5 and more after the 18th digit, up.
  struct TCase {
    double Value;
    const char* Digits;
  };
  for (const TCase& c :
       {TCase{0x1p-54, "555111512312578270 -16"}, TCase{1.500653042166745, "150065304216674500 1"},
        TCase{0.1, "100000000000000006 0"}, TCase{125, "125000000000000000 3"},
        TCase{0x1p-1074, "494065645841246544 -323"},
        TCase{std::numeric_limits<double>::max(), "179769313486231571 309"}}) {
    EXPECT_EQ(ExactGuardedDigits(c.Value), c.Digits);
    EXPECT_EQ(Guarded(c.Value), c.Digits);
  }
}

TEST(ExactReferenceTest, FirstRoundingAtEveryBinaryExponent) {
  constexpr std::uint64_t kSeed = 20261224;
  testing::TTestRandom random(kSeed);
  SCOPED_TRACE(random.Replay());
  const std::uint64_t kFractionMask = (std::uint64_t{1} << 52) - 1;
  for (std::uint64_t biased = 0; biased <= 2046; ++biased) {
    // The smallest and the largest significand of the exponent, and random
    // ones; for the subnormals also the smallest few.
    std::uint64_t fractions[10] = {0, kFractionMask, 1, 2};
    for (int i = 4; i < 10; ++i)
      fractions[i] = random.Bits() & kFractionMask;
    for (const std::uint64_t fraction : fractions) {
      if (biased == 0 && fraction == 0) continue;
      const double value = std::bit_cast<double>(biased << 52 | fraction);
      ASSERT_EQ(Guarded(value), ExactGuardedDigits(value)) << "value " << value;
      ASSERT_EQ(Guarded(-value), ExactGuardedDigits(value));
    }
  }
}

TEST(ExactReferenceTest, NearestDoublesToEighteenDigitHalfwayPoints) {
  // For every decimal exponent of a double: a random 18-digit decimal with a 5
  // appended, the point halfway between two 18-digit decimals, and the
  // doubles around the double nearest to it. These are where a first rounding
  // that is not exact goes wrong.
  constexpr std::uint64_t kSeed = 20261225;
  testing::TTestRandom random(kSeed);
  SCOPED_TRACE(random.Replay());
  for (int exponent = -323; exponent <= 308; ++exponent) {
    for (int i = 0; i < 3; ++i) {
      const std::uint64_t digits = 100000000000000000 + random.Below(900000000000000000);
      std::string text = "0.";
      text.append(std::to_string(digits)).append("5e").append(std::to_string(exponent));
      double value = std::strtod(text.c_str(), nullptr);
      value = std::nextafter(value, 0.0);
      for (int step = 0; step < 3; ++step, value = std::nextafter(value, HUGE_VAL)) {
        if (value == 0 || !std::isfinite(value)) continue;
        ASSERT_EQ(Guarded(value), ExactGuardedDigits(value)) << "near " << text;
      }
    }
  }
}

}  // namespace
}  // namespace gauss
