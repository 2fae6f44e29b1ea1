/*
 * Exercises Eliminate, BackSubstitute and Determinant directly on 4 x 4 systems with known
 * results. The usual path reduces a system in place, requires soCompleted, lets BackSubstitute
 * write Solution into the same system and hands Determinant the ExchangeSign from the elimination.
 * The worked examples take that path in both variants; the tests after them isolate single rules,
 * such as the pivot threshold of 1e-8, the sign of the exchanges or the store at which an overflow
 * is raised. Markers placed in Solution and copies taken beforehand show what a stop or an
 * exception leaves untouched.
 */
#include "core/solver.h"

#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "core/exceptions.h"
#include "system_builder.h"

namespace gauss {
namespace {

using testing::MakeSystem;
using testing::RowsOf;
using testing::SolutionOf;
using testing::TRow;
using enum TStepOutcome;
using enum TSolverVariant;

constexpr TSolverVariant kBothVariants[] = {svKivoPro, svTernova};

// Values are compared with ==, which for finite non-zero doubles is a
// comparison of bits; zeros of either sign count as equal, as they do in the
// solver, and the tests that care about a sign look at it explicitly.

struct TWorkedExample {
  // Also the first part of the test's name, so it must be unique and hold only letters, digits and
  // underscores, as googletest requires.
  std::string Name;
  std::array<TRow, 4> Input;
  std::array<TRow, 4> Eliminated;
  double ExchangeSign;
  std::array<double, 4> Solution;
  double Determinant;
};

// googletest finds this overload through the namespace of TWorkedExample, so it has to stay there;
// without it a failing parameter would be printed as raw bytes.
void PrintTo(const TWorkedExample& example, std::ostream* out) {
  *out << example.Name;
}

class WorkedExampleTest
    : public ::testing::TestWithParam<std::tuple<TWorkedExample, TSolverVariant>> {};

TEST_P(WorkedExampleTest, GivesExactlyTheStatedValues) {
  const auto& [example, variant] = GetParam();
  TLinearSystem system = MakeSystem(example.Input);

  const TEliminationResult elimination = Eliminate(system);
  ASSERT_EQ(elimination.Outcome, soCompleted);
  EXPECT_EQ(elimination.ExchangeSign, example.ExchangeSign);
  EXPECT_EQ(RowsOf(system), example.Eliminated);

  ASSERT_EQ(BackSubstitute(system, variant), soCompleted);
  EXPECT_EQ(SolutionOf(system), example.Solution);
  EXPECT_EQ(Determinant(system, elimination.ExchangeSign), example.Determinant);
}

// One expected result serves both variants because the last pivots (5, -6, 2, 1.2000000000000002,
// 1, 1) lie well above 1e-8 in magnitude; an example with a tiny last pivot would not fit here.
// The determinant is the diagonal's product times ExchangeSign: OnlyUsableRowIsTheLast gives 5 x 2
// x -0.5 x 2 = -10, times -1 = 10.
const TWorkedExample kWorkedExamples[] = {
    {.Name = "BuiltInExample",
     .Input = {{{-1, 1, 3, 2, 10}, {3, 2, 1, -1, 0}, {2, 3, -1, 1, 0}, {1, -1, 2, 3, 15}}},
     .Eliminated = {{{-1, 1, 3, 2, 10}, {0, 5, 10, 5, 30}, {0, 0, -5, 0, -10}, {0, 0, 0, 5, 15}}},
     .ExchangeSign = 1.0,
     .Solution = {1, -1, 2, 3},
     .Determinant = 125},
    // The search takes row 3 (2), the first usable entry, not row 4 (5).
    {.Name = "ExchangeWithFirstUsableRow",
     .Input = {{{0, 1, 1, 1, 9}, {0, 2, 1, 0, 7}, {2, 1, 0, 1, 8}, {5, 0, 1, 1, 12}}},
     .Eliminated = {{{2, 1, 0, 1, 8}, {0, 2, 1, 0, 7}, {0, 0, 0.5, 1, 5.5}, {0, 0, 0, -6, -24}}},
     .ExchangeSign = -1.0,
     .Solution = {1, 2, 3, 4},
     .Determinant = 12},
    {.Name = "OnlyUsableRowIsTheLast",
     .Input = {{{0, 1, 1, 1, 9}, {0, 2, 1, 0, 7}, {0, 1, 0, 1, 6}, {5, 0, 1, 1, 12}}},
     .Eliminated = {{{5, 0, 1, 1, 12}, {0, 2, 1, 0, 7}, {0, 0, -0.5, 1, 2.5}, {0, 0, 0, 2, 8}}},
     .ExchangeSign = -1.0,
     .Solution = {1, 2, 3, 4},
     .Determinant = 10},
    // 1 - m*3 with m the double nearest 1/3 leaves 2^-54 in row 2; the exchange
    // of step 2 moves columns 2 to 4 only, so the residue stays in row 2.
    {.Name = "RoundingResiduesAndPartialExchange",
     .Input = {{{3, 3, 1, 2, 20}, {1, 1, 2, 1, 13}, {0, 1, 1, 1, 9}, {1, 0, 0, 1, 5}}},
     .Eliminated = {{{3, 3, 1, 2, 20},
                     {5.551115123125783e-17, 1, 1, 1, 9},
                     {0, 0, 1.6666666666666667, 0.3333333333333333, 6.333333333333333},
                     {5.551115123125783e-17, 0, 7.426784881525705e-18, 1.2000000000000002,
                      4.800000000000001}}},
     .ExchangeSign = -1.0,
     .Solution = {1, 2, 2.9999999999999996, 4},
     .Determinant = -6.000000000000001},
    // A usable pivot stays even with a much larger entry below it.
    {.Name = "UsablePivotIsNeverExchanged",
     .Input = {{{1, 1, 0, 0, 1}, {1000, 1, 0, 0, 1}, {0, 0, 1, 0, 1}, {0, 0, 0, 1, 1}}},
     .Eliminated = {{{1, 1, 0, 0, 1}, {0, -999, 0, 0, -999}, {0, 0, 1, 0, 1}, {0, 0, 0, 1, 1}}},
     .ExchangeSign = 1.0,
     .Solution = {0, 1, 1, 1},
     .Determinant = -999},
    // A negative pivot is used like a positive one.
    {.Name = "NegativePivotIsUsable",
     .Input = {{{-2, 1, 0, 0, 0}, {4, 1, 0, 0, 6}, {0, 0, 1, 0, 1}, {0, 0, 0, 1, 1}}},
     .Eliminated = {{{-2, 1, 0, 0, 0}, {0, 3, 0, 0, 6}, {0, 0, 1, 0, 1}, {0, 0, 0, 1, 1}}},
     .ExchangeSign = 1.0,
     .Solution = {1, 2, 1, 1},
     .Determinant = -6},
};

INSTANTIATE_TEST_SUITE_P(BothVariants, WorkedExampleTest,
                         ::testing::Combine(::testing::ValuesIn(kWorkedExamples),
                                            ::testing::ValuesIn(kBothVariants)),
                         [](const auto& instance) {
                           // The variant suffix keeps the two tests of one example apart, as in
                           // BuiltInExample_KivoPro and BuiltInExample_Ternova; googletest rejects
                           // duplicate names.
                           return std::get<0>(instance.param).Name +
                                  (std::get<1>(instance.param) == svKivoPro ? "_KivoPro"
                                                                            : "_Ternova");
                         });

TEST(SolverArithmeticTest, PlainDoubleArithmeticWouldGetExampleFourWrong) {
  // Guards against a build that evaluates in double: these are the values
  // that 53-bit intermediates give for the rounding-residue example.
  TLinearSystem system =
      MakeSystem({{{3, 3, 1, 2, 20}, {1, 1, 2, 1, 13}, {0, 1, 1, 1, 9}, {1, 0, 0, 1, 5}}});
  const TEliminationResult elimination = Eliminate(system);
  ASSERT_EQ(elimination.Outcome, soCompleted);
  EXPECT_NE(system.Matrix(2, 1), 0.0);
  EXPECT_NE(system.Matrix(4, 1), 0.0);
  EXPECT_NE(system.Matrix(3, 4), 0.33333333333333337);
  EXPECT_NE(system.RightSide[3], 6.333333333333334);
  ASSERT_EQ(BackSubstitute(system, svKivoPro), soCompleted);
  EXPECT_NE(system.Solution[3], 3.0);

  // And the same first step done in plain doubles really does leave zero.
  volatile double m = 1.0 / 3.0;
  // The volatile stores force both results to double. The exact product 1 - 2^-54 lies halfway
  // between 1 - 2^-53 and 1 and rounds to the even one, 1.
  volatile double product = m * 3.0;
  EXPECT_EQ(1.0 - product, 0.0);
}

TEST(EliminateTest, StopsInColumnTwoWithStepOneApplied) {
  TLinearSystem system =
      MakeSystem({{{1, 2, 3, 4, 1}, {2, 4, 1, 1, 2}, {3, 6, 2, 2, 3}, {1, 2, 0, 5, 4}}});
  // A marker: the elimination must not write to Solution, so 42 has to survive the stop.
  system.Solution[2] = 42;
  EXPECT_EQ(Eliminate(system).Outcome, soStopped);
  // Step 1 uses the multipliers 2, 3 and 1 and leaves 4 - 2 x 2, 6 - 3 x 2 and 2 - 1 x 2, all 0,
  // in column 2, so no row can supply the second pivot.
  const std::array<TRow, 4> expected = {
      {{1, 2, 3, 4, 1}, {0, 0, -5, -7, 0}, {0, 0, -7, -10, 0}, {0, 0, -3, 1, 3}}};
  EXPECT_EQ(RowsOf(system), expected);
  EXPECT_EQ(system.Solution[2], 42);
}

TEST(EliminateTest, StopsWhenEveryCandidateIsNegligibleButNotZero) {
  // In magnitude column 1 holds 1e-9, 1e-9, 5e-9 and 0, all below 1e-8. The stop comes before any
  // row is changed, so the system must equal its copy.
  TLinearSystem system =
      MakeSystem({{{1e-9, 1, 0, 0, 1}, {-1e-9, 0, 1, 0, 1}, {5e-9, 0, 0, 1, 1}, {0, 1, 1, 1, 1}}});
  const auto before = RowsOf(system);
  EXPECT_EQ(Eliminate(system).Outcome, soStopped);
  EXPECT_EQ(RowsOf(system), before);
}

// The threshold of the rule, written out: the double nearest to 1e-8 is
// usable, the largest double below it is not.
constexpr double kUsable = 1e-8;
// One step of nextafter toward 0 leaves no double between kNegligible and kUsable, so the tests
// meet the threshold exactly from both sides.
const double kNegligible = std::nextafter(1e-8, 0.0);

TEST(EliminateTest, PivotThresholdBoundary) {
  const double below = kNegligible;
  struct TCase {
    double Pivot;
    double ExpectedSign;  // -1 when the pivot is exchanged with row 2
  };
  // The rule looks at the magnitude and includes the threshold itself: 1e-8 and -1e-8 stay as
  // pivots, while the next smaller values and both zeros give way to the 1 in row 2.
  for (const TCase& c : {TCase{kUsable, 1.0}, TCase{-kUsable, 1.0}, TCase{below, -1.0},
                         TCase{-below, -1.0}, TCase{0.0, -1.0}, TCase{-0.0, -1.0}}) {
    SCOPED_TRACE(c.Pivot);
    // The second pivot is usable either way, so the run completes: without an exchange it is 0 -
    // (1 / c.Pivot) x 1, about 1e8 in magnitude; with one it is 1 - c.Pivot x 0 = 1.
    TLinearSystem system =
        MakeSystem({{{c.Pivot, 1, 0, 0, 1}, {1, 0, 0, 0, 1}, {0, 0, 1, 0, 1}, {0, 0, 0, 1, 1}}});
    const TEliminationResult result = Eliminate(system);
    EXPECT_EQ(result.Outcome, soCompleted);
    EXPECT_EQ(result.ExchangeSign, c.ExpectedSign);
    EXPECT_EQ(system.Matrix(1, 1), c.ExpectedSign > 0 ? c.Pivot : 1.0);
  }
}

TEST(EliminateTest, ExchangeSignCountsTheExchanges) {
  // Each entry on the diagonal is zero when its column needs an exchange.
  struct TCase {
    std::array<TRow, 4> Rows;
    double Sign;
  };
  // The rows of the identity in different orders, needing 0, 1, 2 and 3 exchanges, so the sign
  // alternates 1, -1, 1, -1.
  const TCase cases[] = {
      {{{{1, 0, 0, 0, 1}, {0, 1, 0, 0, 1}, {0, 0, 1, 0, 1}, {0, 0, 0, 1, 1}}}, 1.0},
      {{{{0, 1, 0, 0, 1}, {1, 0, 0, 0, 1}, {0, 0, 1, 0, 1}, {0, 0, 0, 1, 1}}}, -1.0},
      {{{{0, 1, 0, 0, 1}, {1, 0, 0, 0, 1}, {0, 0, 0, 1, 1}, {0, 0, 1, 0, 1}}}, 1.0},
      {{{{0, 1, 0, 0, 1}, {0, 0, 1, 0, 1}, {0, 0, 0, 1, 1}, {1, 0, 0, 0, 1}}}, -1.0},
  };
  for (const TCase& c : cases) {
    TLinearSystem system = MakeSystem(c.Rows);
    const TEliminationResult result = Eliminate(system);
    EXPECT_EQ(result.Outcome, soCompleted);
    EXPECT_EQ(result.ExchangeSign, c.Sign);
    // The eliminated matrix is the identity, so the determinant is the sign itself.
    EXPECT_EQ(Determinant(system, result.ExchangeSign), c.Sign);
  }
}

TEST(EliminateTest, TwoExchangesAndAZeroLastPivot) {
  // Row 2 is twice row 1, so the system is singular. Step 2 takes row 3 and step 3 takes row 4,
  // which moves the zero row to the bottom; two exchanges give the sign 1. Eliminate still
  // completes, as it picks pivots for columns 1 to 3 only, and BackSubstitute has to stop on the
  // zero last pivot.
  TLinearSystem system =
      MakeSystem({{{1, 2, 3, 4, 10}, {2, 4, 6, 8, 20}, {1, 0, 1, 0, 2}, {0, 1, 0, 1, 2}}});
  const TEliminationResult result = Eliminate(system);
  EXPECT_EQ(result.Outcome, soCompleted);
  EXPECT_EQ(result.ExchangeSign, 1.0);
  const std::array<TRow, 4> expected = {
      {{1, 2, 3, 4, 10}, {0, -2, -2, -4, -8}, {0, 0, -1, -1, -2}, {0, 0, 0, 0, 0}}};
  EXPECT_EQ(RowsOf(system), expected);
  for (TSolverVariant variant : kBothVariants) {
    TLinearSystem copy = system;
    copy.Solution[1] = 7;
    EXPECT_EQ(BackSubstitute(copy, variant), soStopped);
    EXPECT_EQ(copy.Solution[1], 7);
  }
}

TEST(EliminateTest, UpperTriangularSystemIsLeftBitForBit) {
  // The last diagonal entry 1e-9 would be too small as a pivot, but elimination needs none in
  // column 4.
  const std::array<TRow, 4> rows = {
      {{3, 0.1, -7, 1e-300, 1}, {0, 0.3, 2, 5, 2}, {0, 0, 1e10, 1.5, 3}, {0, 0, 0, 1e-9, 4}}};
  TLinearSystem system = MakeSystem(rows);
  EXPECT_EQ(Eliminate(system).Outcome, soCompleted);
  // Bits also tells +0 from -0: row 4, column 3 goes through 0 - 0 x -7 = 0 - (-0) and has to come
  // out as +0.
  for (int i = 1; i <= 4; ++i)
    for (int j = 1; j <= 4; ++j)
      EXPECT_EQ(testing::Bits(system.Matrix(i, j)), testing::Bits(rows[i - 1][j - 1]));
}

TEST(BackSubstituteTest, VariantsDifferOnlyInTheLastPivotTest) {
  const double tiny = kNegligible;
  struct TCase {
    double LastPivot;
    TStepOutcome KivoPro;
    TStepOutcome Ternova;
  };
  // svKivoPro stops only on a last pivot equal to zero, of either sign; svTernova applies the 1e-8
  // threshold of the other columns, so 1e-9 stops it while kUsable passes.
  const TCase cases[] = {
      {.LastPivot = 1e-9, .KivoPro = soCompleted, .Ternova = soStopped},
      {.LastPivot = tiny, .KivoPro = soCompleted, .Ternova = soStopped},
      {.LastPivot = -tiny, .KivoPro = soCompleted, .Ternova = soStopped},
      {.LastPivot = kUsable, .KivoPro = soCompleted, .Ternova = soCompleted},
      {.LastPivot = 0.0, .KivoPro = soStopped, .Ternova = soStopped},
      {.LastPivot = -0.0, .KivoPro = soStopped, .Ternova = soStopped},
      {.LastPivot = std::numeric_limits<double>::denorm_min(),
       .KivoPro = soCompleted,
       .Ternova = soStopped},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.LastPivot);
    for (TSolverVariant variant : kBothVariants) {
      // The right side of row 4 is 0 so that Kivo_Pro computes 0 / pivot = 0; with 1 there,
      // division by denorm_min would overflow instead of completing.
      TLinearSystem system = MakeSystem(
          {{{1, 0, 0, 0, 1}, {0, 1, 0, 0, 1}, {0, 0, 1, 0, 1}, {0, 0, 0, c.LastPivot, 0}}});
      system.Solution = {};
      system.Solution[4] = 99;
      ASSERT_EQ(Eliminate(system).Outcome, soCompleted);
      const TStepOutcome outcome = BackSubstitute(system, variant);
      EXPECT_EQ(outcome, variant == svKivoPro ? c.KivoPro : c.Ternova);
      if (outcome == soStopped) {
        EXPECT_EQ(system.Solution[4], 99);
      }
    }
  }
}

TEST(BackSubstituteTest, TinyLastPivotSolvesInKivoProOnly) {
  TLinearSystem system =
      MakeSystem({{{1, 0, 0, 0, 1}, {0, 1, 0, 0, 1}, {0, 0, 1, 0, 1}, {0, 0, 0, 1e-9, 1e-9}}});
  ASSERT_EQ(Eliminate(system).Outcome, soCompleted);
  EXPECT_EQ(RowsOf(system)[3], (TRow{0, 0, 0, 1e-9, 1e-9}));
  TLinearSystem ternova = system;
  EXPECT_EQ(BackSubstitute(ternova, svTernova), soStopped);
  ASSERT_EQ(BackSubstitute(system, svKivoPro), soCompleted);
  EXPECT_EQ(SolutionOf(system), (std::array<double, 4>{1, 1, 1, 1}));
  EXPECT_EQ(Determinant(system, 1.0), 1e-9);
}

TEST(BackSubstituteTest, NegativeZeroArisesAndStaysNegative) {
  // x1 = (0 - 0) / -1 = -0: the sign comes from dividing by the negative pivot.
  TLinearSystem system =
      MakeSystem({{{-1, 0, 0, 0, 0}, {0, 1, 0, 0, 1}, {0, 0, 1, 0, 1}, {0, 0, 0, 1, 1}}});
  const TEliminationResult elimination = Eliminate(system);
  ASSERT_EQ(elimination.Outcome, soCompleted);
  // The multipliers of step 1 are 0 / -1 = -0; row 2 stays 0 - (-0)(-1) = +0.
  ASSERT_EQ(BackSubstitute(system, svKivoPro), soCompleted);
  EXPECT_EQ(system.Solution[1], 0.0);
  EXPECT_TRUE(std::signbit(system.Solution[1]));
  EXPECT_EQ(Determinant(system, elimination.ExchangeSign), -1.0);
}

TEST(BackSubstituteTest, IgnoresEverythingBelowTheDiagonal) {
  // This is the reduced system of ExchangeWithFirstUsableRow, already triangular, so Eliminate is
  // not called and the entries written below the diagonal reach BackSubstitute as they are.
  const std::array<TRow, 4> rows = {
      {{2, 1, 0, 1, 8}, {0, 2, 1, 0, 7}, {0, 0, 0.5, 1, 5.5}, {0, 0, 0, -6, -24}}};
  TLinearSystem clean = MakeSystem(rows);
  TLinearSystem dirty = MakeSystem(rows);
  dirty.Matrix(2, 1) = 1e300;
  dirty.Matrix(4, 1) = -3;
  dirty.Matrix(4, 3) = 5.551115123125783e-17;
  ASSERT_EQ(BackSubstitute(clean, svTernova), soCompleted);
  ASSERT_EQ(BackSubstitute(dirty, svTernova), soCompleted);
  EXPECT_EQ(SolutionOf(dirty), SolutionOf(clean));
  EXPECT_EQ(Determinant(dirty, -1.0), Determinant(clean, -1.0));
  // The sign -1 matches that example's one exchange: 2 x 2 x 0.5 x -6 = -12, times -1 = 12.
  EXPECT_EQ(Determinant(clean, -1.0), 12);
}

// An overflow ends the operation at the failing store and leaves that value
// (and everything after it) as it was.
TEST(OverflowTest, InTheMultiplier) {
  // 1e-8 just passes as a pivot, so there is no exchange, and 1e301 / 1e-8 = 1e309 exceeds the
  // largest double, about 1.8e308. The multiplier is computed before row 2 is touched, so the
  // system stays as it was.
  TLinearSystem system =
      MakeSystem({{{1e-8, 1, 0, 0, 1}, {1e301, 1, 0, 0, 1}, {0, 0, 1, 0, 1}, {0, 0, 0, 1, 1}}});
  const auto before = RowsOf(system);
  EXPECT_THROW(Eliminate(system), EOverflow);
  EXPECT_EQ(RowsOf(system), before);
}

TEST(OverflowTest, InAMatrixEntryWithEarlierColumnsAlreadyUpdated) {
  // m = 1e300; column 1 becomes 0, column 2 = 1 - 1e300*1 fits, column 3 =
  // 0 - 1e300*1e10 does not.
  TLinearSystem system =
      MakeSystem({{{1, 1, 1e10, 0, 1}, {1e300, 1, 0, 0, 1}, {0, 0, 1, 0, 1}, {0, 0, 0, 1, 1}}});
  EXPECT_THROW(Eliminate(system), EOverflow);
  EXPECT_EQ(system.Matrix(2, 1), 0.0);
  EXPECT_EQ(system.Matrix(2, 2), -1e300);
  // The failing cell keeps its 0, and the right side, whose turn comes after the matrix cells,
  // keeps its 1.
  EXPECT_EQ(system.Matrix(2, 3), 0.0);
  EXPECT_EQ(system.RightSide[2], 1.0);
}

TEST(OverflowTest, InTheRightSide) {
  // The multiplier is -1e10. Column 1 becomes -1e10 + 1e10 = 0, then the right side would be 1 +
  // 1e310; it is updated last, so the matrix cells have already changed.
  TLinearSystem system =
      MakeSystem({{{1, 0, 0, 0, 1e300}, {-1e10, 1, 0, 0, 1}, {0, 0, 1, 0, 1}, {0, 0, 0, 1, 1}}});
  EXPECT_THROW(Eliminate(system), EOverflow);
  EXPECT_EQ(system.Matrix(2, 1), 0.0);
  EXPECT_EQ(system.RightSide[2], 1.0);
}

TEST(OverflowTest, InTheElimination) {
  // A first pivot of 1e-5 under 1e305 overflows the multiplier.
  TLinearSystem system =
      MakeSystem({{{1e-5, 0, 0, 0, 1}, {1e305, 1, 0, 0, 1}, {0, 0, 1, 0, 1}, {0, 0, 0, 1, 1}}});
  EXPECT_THROW(Eliminate(system), EOverflow);
  EXPECT_EQ(system.Matrix(2, 1), 1e305);
}

TEST(OverflowTest, InTheLastUnknownOfKivoPro) {
  // 1e10 / 1e-300 = 1e310 overflows in svKivoPro, which accepts the nonzero pivot. svTernova stops
  // before it divides, so the same system raises nothing there.
  TLinearSystem system =
      MakeSystem({{{1, 0, 0, 0, 1}, {0, 1, 0, 0, 1}, {0, 0, 1, 0, 1}, {0, 0, 0, 1e-300, 1e10}}});
  system.Solution = {};
  system.Solution[4] = 5;
  ASSERT_EQ(Eliminate(system).Outcome, soCompleted);
  TLinearSystem ternova = system;
  EXPECT_EQ(BackSubstitute(ternova, svTernova), soStopped);
  EXPECT_THROW(BackSubstitute(system, svKivoPro), EOverflow);
  EXPECT_EQ(system.Solution[4], 5);
}

TEST(OverflowTest, InTheRunningSumOfBackSubstitution) {
  // Solution[4] = 1e300 fits; Matrix(3,4) * Solution[4] = 1e310 does not.
  TLinearSystem system =
      MakeSystem({{{1, 0, 0, 0, 1}, {0, 1, 0, 0, 1}, {0, 0, 1, 1e10, 1}, {0, 0, 0, 1, 1e300}}});
  system.Solution = {};
  system.Solution[3] = 8;
  EXPECT_THROW(BackSubstitute(system, svKivoPro), EOverflow);
  // Unknown 4 is computed first and stays stored although the call fails at unknown 3.
  EXPECT_EQ(system.Solution[4], 1e300);
  EXPECT_EQ(system.Solution[3], 0.0);  // reset to +0.0 before the failing term
}

TEST(OverflowTest, InTheFourthFactorOfTheDeterminant) {
  // The first three factors give 1e300, which fits; the fourth would make 1e400. The solution is
  // unaffected because the unknowns are 1e100 / 1e100 = 1.
  TLinearSystem system = MakeSystem({{{1e100, 0, 0, 0, 1e100},
                                      {0, 1e100, 0, 0, 1e100},
                                      {0, 0, 1e100, 0, 1e100},
                                      {0, 0, 0, 1e100, 1e100}}});
  const TEliminationResult elimination = Eliminate(system);
  ASSERT_EQ(elimination.Outcome, soCompleted);
  ASSERT_EQ(BackSubstitute(system, svKivoPro), soCompleted);
  EXPECT_EQ(SolutionOf(system), (std::array<double, 4>{1, 1, 1, 1}));
  EXPECT_THROW(Determinant(system, elimination.ExchangeSign), EOverflow);
  // Just inside the range the same product is stored.
  system.Matrix(4, 4) = 1e8;
  EXPECT_LT(Determinant(system, -1.0), -1e307);
}

TEST(UnderflowTest, IsSilentAndCanZeroTheDeterminant) {
  const double subnormal = std::numeric_limits<double>::denorm_min();
  // The two factors 1e-8 give 1e-16, and times the smallest subnormal, about 4.9e-324, the product
  // falls far below the double range, so the store gives 0 without an exception.
  TLinearSystem system = MakeSystem(
      {{{1e-8, 0, 0, 0, 0}, {0, 1e-8, 0, 0, 0}, {0, 0, 1, 0, 1}, {0, 0, 0, subnormal, 0}}});
  const TEliminationResult elimination = Eliminate(system);
  ASSERT_EQ(elimination.Outcome, soCompleted);
  // svTernova would stop on this last pivot; svKivoPro accepts it because it is not zero.
  ASSERT_EQ(BackSubstitute(system, svKivoPro), soCompleted);
  EXPECT_EQ(Determinant(system, elimination.ExchangeSign), 0.0);
}

}  // namespace
}  // namespace gauss
