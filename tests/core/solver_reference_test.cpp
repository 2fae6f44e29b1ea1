// The solver against values found without it: small systems worked by hand in
// exact binary fractions, and random systems against a step-by-step MPFR
// evaluation of the same formulas with the same roundings.
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "core/exceptions.h"
#include "core/solver.h"
#include "stepwise_reference.h"
#include "system_builder.h"
#include "test_random.h"

namespace gauss {
namespace {

using testing::MakeSystem;
using testing::RowsOf;
using testing::SolutionOf;
using testing::TRow;
using enum TStepOutcome;
using enum TSolverVariant;

// Each system is upper triangular with zeros above the diagonal where the
// worked case has none, so Eliminate leaves it as it is (every multiplier is
// 0 and every update subtracts an exact zero).
struct THandCase {
  const char* Name;
  std::array<TRow, 4> Rows;
  std::array<double, 4> Solution;
  std::optional<double> Determinant;  // nothing: the determinant overflows
};

const THandCase kHandCases[] = {
    // Back substitution adds the terms of row 1 in increasing column order,
    // rounding the running sum to a double after each:
    //   x4 = 2^-53, x3 = 2^-53, x2 = 1;
    //   s = 1*1 + 0 = 1; s = 1*2^-53 + 1 = 1 + 2^-53, a tie between 1 and
    //   1 + 2^-52, to even: 1; the same again: 1;
    //   x1 = (2 - 1) / 1 = 1.
    // From the other end: 2^-53, then 2^-52, then 1 + 2^-52, and x1 =
    // 1 - 2^-52. Kept in 64 bits without the rounding after each term, the
    // sum is 1 + 2^-52 as well.
    {.Name = "TermsOfBackSubstitutionInColumnOrder",
     .Rows = {{{1, 1, 1, 1, 2}, {0, 1, 0, 0, 1}, {0, 0, 1, 0, 0x1p-53}, {0, 0, 0, 1, 0x1p-53}}},
     .Solution = {1, 1, 0x1p-53, 0x1p-53},
     .Determinant = 1},
    // The determinant is rounded to a double after each factor:
    //   d = 1 * (1 + 2^-30) = 1 + 2^-30;
    //   d = (1 + 2^-30)^2 = 1 + 2^-29 + 2^-60, exact in 64 bits, stored as
    //       1 + 2^-29 (2^-60 is below half a unit of 2^-52);
    //   d = (1 + 2^-29)(1 + 2^-24) = 1 + 2^-24 + 2^-29 + 2^-53, exact in 64
    //       bits and halfway between two doubles: to even, 1 + 2^-24 + 2^-29;
    //   d = d * 1.
    // Carried in 64 bits to the end, the third product is 1 + 2^-24 + 2^-29
    // + 2^-53 + 2^-60 (+ 2^-84, rounded off), above the halfway point, and the
    // result ends in 2^-52.
    {.Name = "DeterminantRoundedAfterEachFactor",
     .Rows = {{{1 + 0x1p-30, 0, 0, 0, 1 + 0x1p-30},
               {0, 1 + 0x1p-30, 0, 0, 1 + 0x1p-30},
               {0, 0, 1 + 0x1p-24, 0, 1 + 0x1p-24},
               {0, 0, 0, 1, 1}}},
     .Solution = {1, 1, 1, 1},
     .Determinant = 1 + 0x1p-24 + 0x1p-29},
    // The product of the first two factors, 1e200 x 1e109 = 1e309, is beyond
    // the double range: its store raises EOverflow, although the product of
    // all four, about 1e293, is not.
    {.Name = "OverflowOfAnIntermediateProduct",
     .Rows = {{{1e200, 0, 0, 0, 1e200},
               {0, 1e109, 0, 0, 1e109},
               {0, 0, 1e-8, 0, 1e-8},
               {0, 0, 0, 1e-8, 1e-8}}},
     .Solution = {1, 1, 1, 1},
     .Determinant = std::nullopt},
};

TEST(SolverHandWorkedTest, RoundingAndOverflowAtEachStore) {
  for (const THandCase& c : kHandCases) {
    SCOPED_TRACE(c.Name);
    for (const TSolverVariant variant : {svKivoPro, svTernova}) {
      TLinearSystem system = MakeSystem(c.Rows);
      const TEliminationResult elimination = Eliminate(system);
      ASSERT_EQ(elimination.Outcome, soCompleted);
      EXPECT_EQ(elimination.ExchangeSign, 1.0);
      EXPECT_EQ(RowsOf(system), c.Rows);
      ASSERT_EQ(BackSubstitute(system, variant), soCompleted);
      EXPECT_EQ(SolutionOf(system), c.Solution);
      if (c.Determinant) {
        const double determinant = Determinant(system, elimination.ExchangeSign);
        EXPECT_EQ(determinant, *c.Determinant);
        EXPECT_EQ(std::signbit(determinant), std::signbit(*c.Determinant));
      } else {
        EXPECT_THROW(Determinant(system, elimination.ExchangeSign), EOverflow);
      }
    }
  }
}

// A random entry: a full 53-bit significand times a power of two, so that
// nearly every product and quotient needs its rounding; a few entries are
// small integers or zero, which make exchanges and exact cancellations.
double RandomEntry(testing::TTestRandom& random, int exponentSpread) {
  switch (random.Below(8)) {
    case 0:
      return 0;
    case 1:
      return static_cast<double>(random.Between(-9, 9));
    default: {
      const auto significand =
          static_cast<double>((random.Bits() >> 11) | (std::uint64_t{1} << 52));
      const int exponent = static_cast<int>(random.Between(-exponentSpread, exponentSpread));
      const double value = std::ldexp(significand, exponent - 52);
      return random.OneIn(2) ? -value : value;
    }
  }
}

std::string Describe(const std::array<TRow, 4>& rows) {
  std::string text;
  char buffer[32];
  for (const TRow& row : rows) {
    for (const double value : row) {
      std::snprintf(buffer, sizeof buffer, "%a ", value);
      text += buffer;
    }
    text += "; ";
  }
  return text;
}

TEST(SolverReferenceTest, RandomSystemsMatchTheStepwiseReference) {
  using TEnd = testing::TReferenceRun::TEnd;
  constexpr std::uint64_t kSeed = 20261222;
  testing::TTestRandom random(kSeed);
  SCOPED_TRACE(random.Replay());
  int completed = 0;
  int overflowed = 0;
  for (int i = 0; i < 6000; ++i) {
    // Mostly moderate entries; every fourth system spans enough binary
    // orders for products and sums to overflow now and then.
    const int spread = i % 4 == 0 ? 700 : 4;
    std::array<TRow, 4> rows{};
    for (TRow& row : rows)
      for (double& value : row)
        value = RandomEntry(random, spread);
    SCOPED_TRACE(Describe(rows));
    for (const TSolverVariant variant : {svKivoPro, svTernova}) {
      const testing::TReferenceRun expected = testing::ReferenceSolve(rows, variant == svKivoPro);
      TLinearSystem system = MakeSystem(rows);
      TEnd end = TEnd::enCompleted;
      TEliminationResult elimination{soCompleted, 0};
      double determinant = 0;
      try {
        elimination = Eliminate(system);
        if (elimination.Outcome == soStopped) {
          end = TEnd::enStoppedInElimination;
        } else if (BackSubstitute(system, variant) == soStopped) {
          end = TEnd::enStoppedInBackSubstitution;
        } else {
          determinant = Determinant(system, elimination.ExchangeSign);
        }
      } catch (const EOverflow&) {
        end = TEnd::enOverflow;
      }
      ASSERT_EQ(static_cast<int>(end), static_cast<int>(expected.End));
      if (end == TEnd::enStoppedInElimination) continue;
      if (end == TEnd::enOverflow) {
        ++overflowed;
        continue;
      }
      ASSERT_EQ(RowsOf(system), expected.Eliminated);
      ASSERT_EQ(elimination.ExchangeSign, expected.ExchangeSign);
      if (end == TEnd::enStoppedInBackSubstitution) continue;
      ASSERT_EQ(SolutionOf(system), expected.Solution);
      ASSERT_EQ(testing::Bits(determinant), testing::Bits(expected.Determinant));
      ++completed;
    }
  }
  // The random systems reach every outcome that matters here.
  EXPECT_GT(completed, 8000);
  EXPECT_GT(overflowed, 50);
}

}  // namespace
}  // namespace gauss
