/*
 * Checks exact rational analysis of 4x4 linear systems, and the texts and digit counts derived
 * from it, against values worked out by hand. Systems start as decimal strings, pass through the
 * exact number reader into a matrix and right side, and are then analysed for rank, determinant,
 * solution and condition number. Fractions for the formatting and digit-count tests are built
 * directly, without that reader. Comparisons are exact, with no tolerance, so an expected value
 * has to be the true value rather than a floating-point approximation. The only shared state is
 * two constant separators.
 */
#include "study/exact_reference.h"

#include <string>

#include <gtest/gtest.h>

#include "study/exact_number.h"

namespace gauss::batch {
namespace {

// The default separator is the point, which the decimal cells of the systems below are written
// with.
const TDecimalSeparator kPoint;
const TDecimalSeparator kComma = *TDecimalSeparator::FromUtf8(",");

// GMP does not reduce a fraction it reads from text, so a value meant for an equality check has to
// be written in lowest terms, as "1/250000000" is.
mpq_class Q(const char* fraction) {
  return mpq_class(fraction);
}

// Takes four rows of five cells, the fifth being the right side. The readings are dereferenced
// unchecked, so each cell must be a number the reader accepts with a point.
TExactSystem System(const char* const (&rows)[4][5]) {
  TExactSystem system;
  for (std::size_t i = 0; i < 4; ++i) {
    for (std::size_t j = 0; j < 4; ++j)
      system.Matrix[i][j] = *ReadExactNumber(rows[i][j], kPoint);
    system.RightSide[i] = *ReadExactNumber(rows[i][4], kPoint);
  }
  return system;
}

// Determinants, solutions and condition numbers worked out by hand (the
// inverse norms from the inverses written out in the comments).
TEST(ExactAnalysisTest, WorkedSystems) {
  // The built-in example: det 125, solution (1, -1, 2, 3).
  const TExactAnalysis example = AnalyseExactly(System({{"-1", "1", "3", "2", "10"},
                                                        {"3", "2", "1", "-1", "0"},
                                                        {"2", "3", "-1", "1", "0"},
                                                        {"1", "-1", "2", "3", "15"}}));
  EXPECT_EQ(example.Rank, 4);
  EXPECT_EQ(example.Determinant, 125);
  ASSERT_TRUE(example.Solution);
  EXPECT_EQ(*example.Solution, (TExactVector{1, -1, 2, 3}));

  // The residue example: exactly det -6 and solution (1, 2, 3, 4), where the
  // solver gives -6.000000000000001 and 2.9999999999999996.
  const TExactAnalysis residue = AnalyseExactly(System({{"3", "3", "1", "2", "20"},
                                                        {"1", "1", "2", "1", "13"},
                                                        {"0", "1", "1", "1", "9"},
                                                        {"1", "0", "0", "1", "5"}}));
  EXPECT_EQ(residue.Determinant, -6);
  ASSERT_TRUE(residue.Solution);
  EXPECT_EQ(*residue.Solution, (TExactVector{1, 2, 3, 4}));

  // diag(2, 4, 0.5, 1e-9): inverse diag(1/2, 1/4, 2, 1e9); cond = 4 x 1e9.
  const TExactAnalysis diagonal = AnalyseExactly(System({{"2", "0", "0", "0", "1"},
                                                         {"0", "4", "0", "0", "1"},
                                                         {"0", "0", ".5", "0", "1"},
                                                         {"0", "0", "0", "1e-9", "1"}}));
  // 2 x 4 x 0.5 x 1e-9 = 4e-9, which is 1/250000000 in lowest terms.
  EXPECT_EQ(diagonal.Determinant, Q("1/250000000"));
  EXPECT_EQ(*diagonal.Solution, (TExactVector{Q("1/2"), Q("1/4"), 2, 1000000000}));
  EXPECT_EQ(*diagonal.ConditionNumber, 4000000000);
  EXPECT_EQ(ConditionNumberText(diagonal, kComma), "4000000000");

  // [[1, 1], [1, 1.0001]] in the corner, identity beside: inverse
  // [[10001, -10000], [-10000, 10000]]; norms 2.0001 and 20001.
  const TExactAnalysis nearly = AnalyseExactly(System({{"1", "1", "0", "0", "2"},
                                                       {"1", "1.0001", "0", "0", "2.0001"},
                                                       {"0", "0", "1", "0", "1"},
                                                       {"0", "0", "0", "1", "1"}}));
  // The norms are largest absolute row sums, 1 + 1.0001 and 10001 + 10000. Both matrices are
  // symmetric, so column sums give the same values.
  EXPECT_EQ(*nearly.ConditionNumber, Q("20001") * Q("20001/10000"));
  EXPECT_EQ(ConditionNumberText(nearly, kComma), "40000");  // 40004.0001 to 3 digits
  EXPECT_EQ(*nearly.Solution, (TExactVector{1, 1, 1, 1}));

  // Ranks below 4: no solution, no condition number, determinant 0.
  struct TRankCase {
    const char* Rows[4][5];
    int Rank;
  };
  // Rank 1 has rows 2 and 3 as 2 and -1/2 times row 1. In the rank 3 case column 2 is twice column
  // 1, so elimination must pass over a column without a pivot and still count the later ones. Rank
  // 2 starts with a zero column, and its third row is the sum of the first two.
  const TRankCase ranks[] = {
      {{{"0", "0", "0", "0", "1"},
        {"0", "0", "0", "0", "1"},
        {"0", "0", "0", "0", "1"},
        {"0", "0", "0", "0", "1"}},
       0},
      {{{"1", "2", "3", "4", "1"},
        {"2", "4", "6", "8", "1"},
        {"-.5", "-1", "-1.5", "-2", "1"},
        {"0", "0", "0", "0", "1"}},
       1},
      {{{"1", "2", "3", "4", "1"},
        {"2", "4", "1", "1", "2"},
        {"3", "6", "2", "2", "3"},
        {"1", "2", "0", "5", "4"}},
       3},
      {{{"0", "1", "0", "0", "1"},
        {"0", "0", "1", "0", "1"},
        {"0", "1", "1", "0", "1"},
        {"0", "0", "0", "0", "1"}},
       2},
  };
  for (const TRankCase& c : ranks) {
    const TExactAnalysis analysis = AnalyseExactly(System(c.Rows));
    EXPECT_EQ(analysis.Rank, c.Rank);
    EXPECT_FALSE(analysis.Regular());
    EXPECT_EQ(analysis.Determinant, 0);
    EXPECT_FALSE(analysis.Solution);
    // The text is defined even without a condition number: a singular matrix gets the Czech word
    // for infinity.
    EXPECT_EQ(ConditionNumberText(analysis, kPoint), "nekonečno");
  }
}

TEST(ExactTextTest, FractionsAndRoundedDecimals) {
  struct TCase {
    mpq_class Value;
    const TDecimalSeparator* Separator;
    std::string Text;
  };
  // The 30-digit limit applies to numerator and denominator separately: 1 over thirty nines has 31
  // digits in total and stays a fraction. The ellipsis marks the rounded form even where rounding
  // loses nothing, as with 10^30.
  const TCase cases[] = {
      {Q("-7/3"), &kPoint, "-7/3"},
      {5, &kPoint, "5"},
      {0, &kComma, "0"},
      // 30 digits stay a fraction, 31 do not.
      {Q(std::string(30, '9').c_str()), &kPoint, std::string(30, '9')},
      {Q(("1/" + std::string(30, '9')).c_str()), &kPoint, "1/" + std::string(30, '9')},
      {Q(("1" + std::string(30, '0')).c_str()), &kComma, "1E30…"},
      // 1/3^70 (3^70 has 34 digits) = 3.99495755659295306780983...E-34.
      {mpq_class(mpz_class(1), mpz_class("2503155504993241601315571986085849")), &kComma,
       "3,9949575565929530678E-34…"},
      // 2/3 x 10^-30: 6.666...7 to 20 digits, ties away from zero.
      {Q(("2/3" + std::string(30, '0')).c_str()), &kPoint, "6.6666666666666666667E-31…"},
      // 10^40 + 1 over 10^40: 1.0000...0001 rounds to 1, zeros dropped.
      {Q(("1" + std::string(39, '0') + "1/1" + std::string(40, '0')).c_str()), &kComma, "1…"},
      // 123456789012345.6789012345678901 (31 digits over 10^16), fixed below 1E15.
      {Q(("1234567890123456789012345678901/1" + std::string(16, '0')).c_str()), &kComma,
       "123456789012345,6789…"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Value.get_str());
    EXPECT_EQ(ExactText(c.Value, *c.Separator), c.Text);
  }
}

TEST(ExactTextTest, RoundedTextRoundsTiesAwayFromZero) {
  struct TCase {
    const char* Value;
    // Counts significant digits, not decimal places: 12345 to 3 digits is 12300.
    int Digits;
    const char* Text;
  };
  // The choice between fixed and exponent form follows the rounded value. 999999999999999 is below
  // 1E15 but rounds up to it and gets an exponent, while 0.00009999 rounds up to 0.0001 and stays
  // fixed. The tie 1/8 = 0.125 gives 0.13, where rounding half to even would give 0.12.
  const TCase cases[] = {
      {.Value = "2/3", .Digits = 3, .Text = "0,667"},
      {.Value = "1/8", .Digits = 2, .Text = "0,13"},
      {.Value = "-1/8", .Digits = 2, .Text = "-0,13"},
      {.Value = "-3/8", .Digits = 1, .Text = "-0,4"},
      {.Value = "1999/2", .Digits = 3, .Text = "1000"},  // 999.5: the carry lengthens the number
      {.Value = "12345", .Digits = 3, .Text = "12300"},
      {.Value = "999999999999999", .Digits = 3, .Text = "1E15"},
      {.Value = "1/10000", .Digits = 3, .Text = "0,0001"},
      {.Value = "9999/100000000", .Digits = 3, .Text = "0,0001"},  // 0.00009999
      {.Value = "1234/100000000", .Digits = 3, .Text = "1,23E-5"},
      {.Value = "1/300000000000000000000000000000000000000000", .Digits = 3, .Text = "3,33E-42"},
      {.Value = "1234567890123456789", .Digits = 3, .Text = "1,23E18"},
      {.Value = "5/2", .Digits = 3, .Text = "2,5"},
      {.Value = "1", .Digits = 3, .Text = "1"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Value);
    EXPECT_EQ(RoundedText(Q(c.Value), c.Digits, kComma), c.Text);
  }
}

TEST(CorrectDigitsTest, LargestDWithTwiceTheErrorTimesTenToDWithinTheValue) {
  struct TCase {
    const char* Shown;
    const char* Exact;
    // Stays within 0 to 15. The result 0 covers both a d of 0 that just holds (3/2 against 1: 2 x
    // 0.5 <= 1) and no d holding at all.
    int Digits;
  };
  // The error is measured relative to the exact value, so 0 shown for 1E-20 has no correct digits
  // however small the difference. With an exact value of 0, a nonzero error fails for any d, while
  // a zero error passes for any d and gives the cap of 15.
  const TCase cases[] = {
      // 2/3 x 10^(d-15) <= 1/3
      {.Shown = "333333333333333/1000000000000000", .Exact = "1/3", .Digits = 14},
      // 10^(d-15) <= 1
      {.Shown = "666666666666667/1000000000000000", .Exact = "2/3", .Digits = 15},
      {.Shown = "3", .Exact = "29/10", .Digits = 1},  // 0.2 x 10^d <= 2.9
      {.Shown = "21/20", .Exact = "1", .Digits = 1},  // 0.1 x 10 = 1: equality counts
      {.Shown = "3/2", .Exact = "1", .Digits = 0},
      {.Shown = "100", .Exact = "1", .Digits = 0},  // even d = 0 fails
      {.Shown = "-1", .Exact = "1", .Digits = 0},
      {.Shown = "5", .Exact = "5", .Digits = 15},
      {.Shown = "0", .Exact = "0", .Digits = 15},
      {.Shown = "1", .Exact = "0", .Digits = 0},
      {.Shown = "0", .Exact = "1/100000000000000000000", .Digits = 0},
      {.Shown = "-6", .Exact = "-6", .Digits = 15},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Shown) + " against " + c.Exact);
    // The argument order matters, because the second value sets the bound: for 3 against 2.9, d =
    // 1 gives 2 <= 2.9, but d = 2 gives 20.
    EXPECT_EQ(CorrectDigits(Q(c.Shown), Q(c.Exact)), c.Digits);
  }
}

}  // namespace
}  // namespace gauss::batch
