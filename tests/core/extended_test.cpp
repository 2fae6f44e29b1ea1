/*
 * Checks 64-bit-significand arithmetic bit by bit: results are compared as encodings of a
 * sign-and-exponent word plus a significand, so a wrong last bit or a wrong zero sign shows up.
 * Inputs are built from doubles, integers or raw encodings, run through the operators, and encoded
 * again for comparison with hand-written bits or, for powers of ten, with an MPFR reference. The
 * later tests cover the way back to double, where RoundToDouble returns an infinity on overflow
 * while StoreDouble throws and leaves its destination as it was. The exception texts come last.
 */
#include "core/extended.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/exceptions.h"
#include "extended_reference.h"
#include "system_builder.h"

namespace gauss {
namespace {

using testing::ReferencePowerOfTen;

// The format stores the leading 1 of a significand explicitly, in bit 63. With the exponent bias
// 0x3FFF, 1.0 is therefore {0x3FFF, kIntegerBit}, and a finite non-zero value without this bit is
// a subnormal with exponent field 0.
constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;
constexpr TExtendedBits kLargest = {0x7FFE, ~std::uint64_t{0}};
constexpr TExtendedBits kInfinity = {0x7FFF, kIntegerBit};
constexpr TExtendedBits kSmallestNormal = {0x0001, kIntegerBit};
constexpr TExtendedBits kLargestSubnormal = {0x0000, kIntegerBit - 1};
// One unit here is 2^-16445: exponent field 0 has the same scale as field 1, 2^-16382, and the
// lowest significand bit lies 63 places further down.
constexpr TExtendedBits kSmallestSubnormal = {0x0000, 1};

// Takes an exact bit pattern, for values that no double can hold; the overload below takes those
// that a double expresses exactly or whose rounding does not matter.
TExtended X(TExtendedBits bits) {
  return TExtended::FromEncoding(bits);
}
TExtended X(double value) {
  return TExtended(value);
}

TEST(ExtendedTest, PowersOfTenAreRoundedTo64Bits) {
  std::vector<int> exponents;
  for (int e = 0; e < 32; ++e)
    exponents.push_back(e);
  for (int e = 32; e < 512; e += 32)
    exponents.push_back(e);
  // 4608 is the last multiple of 512 whose power fits: 10^5120 would exceed the largest extended
  // value, about 1.19E4932, and fail the range assertion in ReferenceEncoding.
  for (int e = 512; e <= 4608; e += 512)
    exponents.push_back(e);
  for (int e : exponents) {
    SCOPED_TRACE(e);
    EXPECT_EQ(TExtended::PowerOfTen(e).Encoding(), ReferencePowerOfTen(e));
  }
  // Exact up to 10^27: 5^27 still fits 64 bits, and 10^27 = 5^27 x 2^27 lies
  // in [2^89, 2^90).
  EXPECT_EQ(TExtended::PowerOfTen(27).Encoding(),
            (TExtendedBits{0x3FFF + 89, 7450580596923828125u << 1}));
}

struct TEncodingCase {
  const char* Name;
  TExtended Value;
  TExtendedBits Bits;
};

TEST(ExtendedTest, EncodesLikeTheX87Format) {
  constexpr double kDoubleMax = std::numeric_limits<double>::max();
  // Example of a row: -2.5 is -1.25 x 2^1, so the first word is 0x8000 | (0x3FFF + 1) = 0xC000 and
  // the significand is 1.25 x 2^63 = 0xA000000000000000. Subnormal doubles become normal here,
  // because the exponent range reaches far below 2^-1074.
  const TEncodingCase cases[] = {
      {"1", X(1.0), {0x3FFF, kIntegerBit}},
      {"-2.5", X(-2.5), {0xC000, 0xA000000000000000}},
      {"+0", X(0.0), {0x0000, 0}},
      {"-0", X(-0.0), {0x8000, 0}},
      {"the smallest subnormal double", X(0x1p-1074), {0x3FFF - 1074, kIntegerBit}},
      {"a subnormal double", X(-0x1.8p-1073), {0x8000 | (0x3FFF - 1073), 0xC000000000000000}},
      {"the largest double", X(kDoubleMax), {0x3FFF + 1023, 0xFFFFFFFFFFFFF800}},
      {"an infinity", X(-std::numeric_limits<double>::infinity()), {0xFFFF, kIntegerBit}},
      {"2^64 - 1", TExtended::FromInteger(~std::uint64_t{0}), {0x3FFF + 63, ~std::uint64_t{0}}},
      {"the integer 1", TExtended::FromInteger(1), {0x3FFF, kIntegerBit}},
      {"the integer 0", TExtended::FromInteger(0), {0x0000, 0}},
      {"-(2^64 - 1)", -TExtended::FromInteger(~std::uint64_t{0}), {0xBFFF + 63, ~std::uint64_t{0}}},
  };
  for (const TEncodingCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Comparing encodings keeps +0 and -0 apart, which a comparison of values would treat as
    // equal.
    EXPECT_EQ(c.Value.Encoding(), c.Bits);
    EXPECT_EQ(TExtended::FromEncoding(c.Bits).Encoding(), c.Bits);
  }
  // Values no double holds survive the round trip too.
  for (const TExtendedBits bits : {kLargest, kSmallestNormal, kLargestSubnormal, kSmallestSubnormal,
                                   TExtendedBits{0x8000, 12345}}) {
    EXPECT_EQ(X(bits).Encoding(), bits);
  }
  // A NaN is unequal even to itself, so it can be checked only through IsFinite and its bits. The
  // expected pattern is the default NaN of the x87, which has the sign bit set.
  EXPECT_FALSE(X(std::numeric_limits<double>::quiet_NaN()).IsFinite());
  EXPECT_EQ(X(std::numeric_limits<double>::quiet_NaN()).Encoding(),
            (TExtendedBits{0xFFFF, 0xC000000000000000}));
}

// Result is already computed when the table is built, so a row holds the finished value and
// ExpectResults only encodes and compares it.
struct TOperationCase {
  const char* Name;
  TExtended Result;
  TExtendedBits Expected;
};

void ExpectResults(std::initializer_list<TOperationCase> cases) {
  for (const TOperationCase& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(c.Result.Encoding(), c.Expected);
  }
}

// The spacing just above 1 is 2^-63, so adding 2^-64 is a tie. The brackets in the second row
// matter: 2^-64 + 2^-80 is exact and lies above the tie, whereas adding from left to right would
// round back to 1 twice. In the third row the last bit is odd, so the tie goes up to kIntegerBit +
// 2.
TEST(ExtendedTest, RoundsTo64BitsTiesToEven) {
  constexpr std::uint64_t kOnes = ~std::uint64_t{0};
  ExpectResults({
      {"1 + 2^-64 ties to 1", X(1.0) + X(0x1p-64), {0x3FFF, kIntegerBit}},
      {"1 + 2^-64 + 2^-80 goes up", X(1.0) + (X(0x1p-64) + X(0x1p-80)), {0x3FFF, kIntegerBit + 1}},
      {"(1 + 2^-63) + 2^-64 ties to even, up",
       X(1.0) + X(0x1p-63) + X(0x1p-64),
       {0x3FFF, kIntegerBit + 2}},
      {"(2^64 - 1) + 0.5 ties to 2^64",
       TExtended::FromInteger(kOnes) + X(0.5),
       {0x3FFF + 64, kIntegerBit}},
      // 3 x 2^64 - 3 is nearer to 3 x 2^64 - 4 than to 3 x 2^64.
      {"(2^64 - 1) x 3", TExtended::FromInteger(kOnes) * X(3.0), {0x3FFF + 65, 0xBFFFFFFFFFFFFFFF}},
      {"1 / 3", X(1.0) / X(3.0), {0x3FFD, 0xAAAAAAAAAAAAAAAB}},
      {"2 / 3", X(2.0) / X(3.0), {0x3FFE, 0xAAAAAAAAAAAAAAAB}},
      {"x - x is +0", X(0.1) - X(0.1), {0x0000, 0}},
      {"-x + x is +0", -X(0.1) + X(0.1), {0x0000, 0}},
      {"-0 - 0 is -0", X(-0.0) - X(0.0), {0x8000, 0}},
      {"0 x -1 is -0", X(0.0) * X(-1.0), {0x8000, 0}},
      {"0 / -3 is -0", X(0.0) / X(-3.0), {0x8000, 0}},
  });
}

TEST(ExtendedTest, OverflowsBeyondTheLargestValue) {
  // The largest value has exponent 16383, so its last bit is worth 2^(16383 - 63) = 2^16320 and
  // half of that is 2^16319. The constant below is the next 64-bit value under this half.
  constexpr TExtendedBits kHalfUlpOfLargest = {0x3FFF + 16319, kIntegerBit};
  constexpr TExtendedBits kBelowHalfUlp = {0x3FFF + 16318, ~std::uint64_t{0}};
  ExpectResults({
      {"largest + half an ulp ties to even, beyond", X(kLargest) + X(kHalfUlpOfLargest), kInfinity},
      {"largest + less stays", X(kLargest) + X(kBelowHalfUlp), kLargest},
      {"largest x 2", X(kLargest) * X(2.0), kInfinity},
      {"-largest x 2", X(kLargest) * X(-2.0), {0xFFFF, kIntegerBit}},
      {"largest / 0.5", X(kLargest) / X(0.5), kInfinity},
      {"largest x 1", X(kLargest) * X(1.0), kLargest},
      {"2^16383 x 2 (just beyond)", X(TExtendedBits{0x7FFE, kIntegerBit}) * X(2.0), kInfinity},
  });
  EXPECT_FALSE((X(kLargest) * X(2.0)).IsFinite());
  EXPECT_TRUE(X(kLargest).IsFinite());
}

TEST(ExtendedTest, UnderflowsGraduallyThroughTheSubnormals) {
  ExpectResults({
      {"smallest normal / 2", X(kSmallestNormal) / X(2.0), {0x0000, kIntegerBit >> 1}},
      {"smallest normal - smallest subnormal", X(kSmallestNormal) - X(kSmallestSubnormal),
       kLargestSubnormal},
      {"largest subnormal + smallest", X(kLargestSubnormal) + X(kSmallestSubnormal),
       kSmallestNormal},
      {"smallest subnormal / 2 ties to +0", X(kSmallestSubnormal) / X(2.0), {0x0000, 0}},
      {"-smallest subnormal / 2 ties to -0", -X(kSmallestSubnormal) / X(2.0), {0x8000, 0}},
      {"smallest subnormal x 0.75", X(kSmallestSubnormal) * X(0.75), kSmallestSubnormal},
      {"smallest subnormal x 0.25 is zero", X(kSmallestSubnormal) * X(0.25), {0x0000, 0}},
      {"3 units / 2 ties to 2", X(TExtendedBits{0, 3}) / X(2.0), {0x0000, 2}},
      {"5 units / 2 ties to 2", X(TExtendedBits{0, 5}) / X(2.0), {0x0000, 2}},
      {"7 units / 2 ties to 4", X(TExtendedBits{0, 7}) / X(2.0), {0x0000, 4}},
      // The exact product lies just beyond a half unit of the subnormal
      // grid; rounding it to 64 bits first would make a tie and round down.
      {"one rounding onto the subnormal grid",
       X(TExtendedBits{0x20BF, 0x8561D8057935C08E}) * X(TExtendedBits{0x1F40, 0xD9D47572ECFC6738}),
       {0x0000, 0x717EA255210D58CF}},
  });
}

// A significand unit at exponent 0 is 2^-63, so 0x400 is 2^-53, half the spacing of doubles above
// 1. The row with 0x401 lies just past that tie and must go up.
TEST(ExtendedTest, RoundsToDoubleOnceIncludingSubnormals) {
  constexpr double kTiny = std::numeric_limits<double>::denorm_min();
  struct TCase {
    const char* Name;
    TExtendedBits Value;
    double Expected;
  };
  const TCase cases[] = {
      {"half the smallest subnormal double ties to 0", {0x3FFF - 1075, kIntegerBit}, 0.0},
      {"just above half of it", {0x3FFF - 1075, kIntegerBit + 1}, kTiny},
      {"1.5 units tie to 2", {0x3FFF - 1074, 0xC000000000000000}, 2 * kTiny},
      // 1.5 - 2^-63 units: rounding first to 53 bits would make a tie.
      {"just below 1.5 units", {0x3FFF - 1074, 0xBFFFFFFFFFFFFFFF}, kTiny},
      {"an extended subnormal", kSmallestSubnormal, 0.0},
      {"-2^-1100", {0x8000 | (0x3FFF - 1100), kIntegerBit}, -0.0},
      {"1 + 2^-53 + 2^-63", {0x3FFF, kIntegerBit + 0x401}, 1.0 + 0x1p-52},
      {"the largest extended value", kLargest, std::numeric_limits<double>::infinity()},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const double rounded = X(c.Value).RoundToDouble();
    // The bits are compared because -2^-1100 must give -0.0, which equals 0.0 as a value.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(rounded), std::bit_cast<std::uint64_t>(c.Expected));
  }
}

TEST(StoreDoubleTest, RoundsToNearestTiesToEven) {
  double d = 0;
  // 1 + 2^-53 is halfway between 1 and its successor: ties to even gives 1.
  StoreDouble(d, TExtended(1.0) + TExtended(0x1p-53));
  EXPECT_EQ(d, 1.0);
  // 2^-60 is a multiple of the 64-bit spacing 2^-63, so it survives the sum and lifts the value
  // above the tie before it is stored.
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
  // A value that none of the stores could produce, so a write before the throw would be noticed.
  double d = 7;
  // Halfway between the largest double and 2^1024 rounds to even, which is
  // beyond the range; just below it is the largest double.
  EXPECT_THROW(StoreDouble(d, TExtended(kMax) + halfUlp), EOverflow);
  EXPECT_EQ(d, 7);
  EXPECT_THROW(StoreDouble(d, -(TExtended(kMax) + halfUlp)), EOverflow);
  EXPECT_EQ(d, 7);
  // Exact in 64 bits: the spacing below 2^1024 is 2^960, so this is the last extended value under
  // the tie.
  StoreDouble(d, TExtended(kMax) + halfUlp - TExtended(0x1p960));
  EXPECT_EQ(d, kMax);
  // The product, about 1E600, is finite in the extended range; the overflow arises only on storing
  // it.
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
  // -0.0 == 0.0 holds, so the sign needs its own check.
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
  // The const reference keeps the temporary EOverflow alive to the end of the test, and what()
  // called through the base must still give the derived text.
  EXPECT_EQ(std::string(base.what()), "Floating point overflow");
}

}  // namespace
}  // namespace gauss
