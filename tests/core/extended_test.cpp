#include "core/extended.h"

#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>
#include <mpfr.h>

#include "core/exceptions.h"
#include "system_builder.h"

namespace gauss {
namespace {

// 10^exponent rounded to a 64-bit significand by MPFR, as a reference for the
// table the number reader scales by.
long double ReferencePowerOfTen(int exponent) {
  mpfr_t power;
  mpfr_init2(power, 64);
  mpfr_ui_pow_ui(power, 10, static_cast<unsigned long>(exponent), MPFR_RNDN);
  const long double value = mpfr_get_ld(power, MPFR_RNDN);
  mpfr_clear(power);
  return value;
}

TEST(ExtendedTest, PowersOfTenAreRoundedTo64Bits) {
  std::vector<int> exponents;
  for (int e = 0; e < 32; ++e)
    exponents.push_back(e);
  for (int e = 32; e < 512; e += 32)
    exponents.push_back(e);
  for (int e = 512; e <= 4608; e += 512)
    exponents.push_back(e);
  for (int e : exponents) {
    SCOPED_TRACE(e);
    EXPECT_EQ(TExtended::PowerOfTen(e).Native(), ReferencePowerOfTen(e));
  }
  // Exact up to 10^27: 5^27 still fits 64 bits.
  EXPECT_EQ(TExtended::PowerOfTen(27).Native(), 1000000000000000000000000000.0L);
}

TEST(StoreDoubleTest, RoundsToNearestTiesToEven) {
  double d = 0;
  // 1 + 2^-53 is halfway between 1 and its successor: ties to even gives 1.
  StoreDouble(d, TExtended(1.0) + TExtended(0x1p-53));
  EXPECT_EQ(d, 1.0);
  StoreDouble(d, TExtended(1.0) + TExtended(0x1p-53) + TExtended(0x1p-60));
  EXPECT_EQ(d, 1.0 + 0x1p-52);
  // Rounded twice: 1 + 2^-53 + 2^-66 first becomes 1 + 2^-53 in 64 bits,
  // which then ties to 1, where a single rounding would go up.
  StoreDouble(d, (TExtended(1.0) + TExtended(0x1p-53)) + TExtended(0x1p-66));
  EXPECT_EQ(d, 1.0);
}

TEST(StoreDoubleTest, OverflowLeavesTheDestinationUnchanged) {
  constexpr double kMax = std::numeric_limits<double>::max();
  const TExtended halfUlp = TExtended(0x1p970);  // half the spacing of the largest doubles
  double d = 7;
  // Halfway between the largest double and 2^1024 rounds to even, which is
  // beyond the range; just below it is the largest double.
  EXPECT_THROW(StoreDouble(d, TExtended(kMax) + halfUlp), EOverflow);
  EXPECT_EQ(d, 7);
  EXPECT_THROW(StoreDouble(d, -(TExtended(kMax) + halfUlp)), EOverflow);
  EXPECT_EQ(d, 7);
  StoreDouble(d, TExtended(kMax) + halfUlp - TExtended(0x1p960));
  EXPECT_EQ(d, kMax);
  EXPECT_THROW(StoreDouble(d, TExtended(1e300) * TExtended(1e300)), EOverflow);
  EXPECT_EQ(d, kMax);
}

TEST(StoreDoubleTest, BelowTheNormalRangeGivesSubnormalsOrZero) {
  constexpr double kTiny = std::numeric_limits<double>::denorm_min();
  double d = 1;
  StoreDouble(d, TExtended(1e-300) * TExtended(1e-20));
  EXPECT_EQ(d, 1e-320);  // a subnormal, rounded once from 64 bits
  StoreDouble(d, TExtended(kTiny) / TExtended(2.0));
  EXPECT_EQ(d, 0.0);  // halfway to the smallest subnormal: ties to even
  StoreDouble(d, TExtended(kTiny) * TExtended(0.75));
  EXPECT_EQ(d, kTiny);
  StoreDouble(d, -(TExtended(1e-300) * TExtended(1e-300)));
  EXPECT_EQ(d, 0.0);
  EXPECT_TRUE(std::signbit(d));
}

TEST(StoreDoubleTest, ANanIsAnInvalidOperation) {
  double d = 3;
  EXPECT_THROW(StoreDouble(d, TExtended(std::numeric_limits<double>::quiet_NaN())), EInvalidOp);
  EXPECT_EQ(d, 3);
}

TEST(ExceptionsTest, MessagesAreTheErrorBoxTexts) {
  EXPECT_EQ(EOverflow().Message(), "Floating point overflow");
  EXPECT_EQ(EInvalidOp().Message(), "Invalid floating point operation");
  EXPECT_EQ(EZeroDivide().Message(), "Floating point division by zero");
  EXPECT_EQ(EConvertError("x").Message(), "x");
  // One base for all of them, so the top-level handler needs one catch.
  const Exception& base = EOverflow();
  EXPECT_EQ(std::string(base.what()), "Floating point overflow");
}

}  // namespace
}  // namespace gauss
