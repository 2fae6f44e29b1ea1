// The number cells of a workbook as the sheet shows them. Every expected text
// is written out by hand from the rule: the value rounded to 15 significant
// digits, then to the format's places, half away from zero.
#include "workbook/shown_number.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace gauss::workbook {
namespace {

struct TShownCase {
  double Value;
  TNumberShape Shape;
  std::string Shown;
};

TEST(ShownNumberTest, RoundsFifteenDigitsThenToTheFormat) {
  using TK = TNumberShape;
  const std::vector<TShownCase> cases = {
      // General: no trailing zeros, an exponent below 1e-4 and from 1e15.
      {0.1, {}, "0.1"},
      {1.0 / 3, {}, "0.333333333333333"},
      {2.0 / 3, {}, "0.666666666666667"},
      {0.1 + 0.2, {}, "0.3"},  // 0.30000000000000004 has 15 digits 0.300000000000000
      {-2.5, {}, "-2.5"},
      {0.0, {}, "0"},
      {-0.0, {}, "0"},
      {1e-4, {}, "0.0001"},
      {1e-5, {}, "1E-05"},
      {1e-9, {}, "1E-09"},
      {-1.25e-300, {}, "-1.25E-300"},
      {123456789012345.0, {}, "123456789012345"},
      {1e15, {}, "1E+15"},
      {1234567.891, {}, "1234567.891"},
      {99999999999999.99, {}, "100000000000000"},  // 16 digits: the 15th carries over
      // Fixed places: the 15-digit decimal rounded half away from zero.
      {0.125, {TK::nkFixed, 2}, "0.13"},
      {2.675, {TK::nkFixed, 2}, "2.68"},  // 2.67499999999999982... is 2.67500000000000
      {-2.675, {TK::nkFixed, 2}, "-2.68"},
      {9.995, {TK::nkFixed, 2}, "10.00"},
      {-0.004, {TK::nkFixed, 2}, "0.00"},
      {1000000.0, {TK::nkFixed, 0}, "1000000"},
      {0.5, {TK::nkFixed, 0}, "1"},
      {0.0, {TK::nkFixed, 3}, "0.000"},
      // Scientific: the mantissa's places, an exponent of two digits at least.
      {1e-9, {TK::nkScientific, 2}, "1.00E-09"},
      {123456.0, {TK::nkScientific, 2}, "1.23E+05"},
      {999600.0, {TK::nkScientific, 2}, "1.00E+06"},
      {-0.000314159, {TK::nkScientific, 1}, "-3.1E-04"},
      {0.0, {TK::nkScientific, 2}, "0.00E+00"},
      {6.02e123, {TK::nkScientific, 0}, "6E+123"},
      // Percentages: a hundred times the value.
      {0.5, {TK::nkPercent, 0}, "50%"},
      {0.12345, {TK::nkPercent, 2}, "12.35%"},
  };
  for (const TShownCase& c : cases) {
    SCOPED_TRACE(c.Shown);
    EXPECT_EQ(ShownNumber(c.Value, c.Shape, TDecimalSeparator()), c.Shown);
  }
}

TEST(ShownNumberTest, TheSeparatorIsTheOneGiven) {
  const TDecimalSeparator comma = *TDecimalSeparator::FromUtf8(",");
  const TDecimalSeparator arabic = *TDecimalSeparator::FromUtf8("\u066B");
  EXPECT_EQ(ShownNumber(2.5, {}, comma), "2,5");
  EXPECT_EQ(ShownNumber(1.5e-7, {}, comma), "1,5E-07");
  EXPECT_EQ(ShownNumber(0.125, {TNumberShape::nkFixed, 2}, comma), "0,13");
  EXPECT_EQ(ShownNumber(2.5, {}, arabic), "2\u066B5");
  EXPECT_EQ(ShownNumber(7.0, {TNumberShape::nkFixed, 0}, comma), "7");
}

TEST(ShownNumberTest, FormatCodesAndBuiltinFormats) {
  using TK = TNumberShape;
  const std::vector<std::pair<std::string, TNumberShape>> codes = {
      {"General", {}},
      {"0", {TK::nkFixed, 0}},
      {"0.00", {TK::nkFixed, 2}},
      {"#,##0.000", {TK::nkFixed, 3}},
      {"0.00E+00", {TK::nkScientific, 2}},
      {"##0.0E+0", {TK::nkScientific, 1}},
      {"0%", {TK::nkPercent, 0}},
      {"0.0%", {TK::nkPercent, 1}},
      {"[Red]0.0;-0.0", {TK::nkFixed, 1}},
      {"\"x = \"0.00", {TK::nkFixed, 2}},
      {"dd/mm/yyyy", {}},
      {"# ?/?", {}},
      {"@", {}},
      {"0.00 \"Kč\"", {TK::nkFixed, 2}},
  };
  for (const auto& [code, shape] : codes) {
    SCOPED_TRACE(code);
    EXPECT_EQ(ShapeOfFormatCode(code), shape);
  }
  EXPECT_EQ(ShapeOfBuiltinFormat(0), TNumberShape{});
  EXPECT_EQ(ShapeOfBuiltinFormat(2), (TNumberShape{TK::nkFixed, 2}));
  EXPECT_EQ(ShapeOfBuiltinFormat(10), (TNumberShape{TK::nkPercent, 2}));
  EXPECT_EQ(ShapeOfBuiltinFormat(11), (TNumberShape{TK::nkScientific, 2}));
  EXPECT_EQ(ShapeOfBuiltinFormat(14), TNumberShape{});  // a date
}

}  // namespace
}  // namespace gauss::workbook
