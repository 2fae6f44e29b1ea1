// The points of a student's work: what each stage scores when it is right,
// as the teacher sets them in a small file, and their Czech texts. The
// checker scores by them; the sheet and the answer key print them.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "core/decimal_separator.h"

namespace gauss::batch {

// The points a stage of the work scores when it is right, in hundredths of a
// point. A determinant of 0 points is one the sheet did not ask for: it is
// then not missing when absent.
struct TPointsScheme {
  std::array<long, 3> Steps = {200, 200, 200};
  long Solution = 200;
  long Determinant = 200;
};

// Reads a points file: lines "krok1 = 2", "krok2", "krok3", "reseni" (or
// "řešení"), "determinant", each a whole number or a decimal with at most two
// places, 0 to 1000; "#" starts a comment; a key not given keeps its default.
// Throws TInputError (name, line, a Czech message) for anything else.
TPointsScheme ReadPointsScheme(std::string_view text, const std::string& name);

// The points of the whole work.
long TotalPoints(const TPointsScheme& scheme) noexcept;

// A number of points in hundredths as the reports write it: "2", "1,5".
std::string PointsText(long hundredths, const TDecimalSeparator& separator);

// "10 bodů", "1 bod", "2 body", "2,5 bodu": points in hundredths with the
// Czech plural, for the sheet and the key.
std::string PointsWord(long hundredths, const TDecimalSeparator& separator);

}  // namespace gauss::batch
