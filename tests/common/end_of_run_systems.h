// The systems that end a run in each of its ways, as the cell texts a user
// types: the core's run, the batch tool's reports, gauss4 and the window all
// check them, each against what that layer shows. How each ends is worked out
// by hand from the elimination's rules (pivots usable from 1e-8 on, the first
// usable row exchanged in, the last pivot tested by each variant) in the
// comment above it.
#pragma once

#include <array>
#include <string>

namespace gauss::testing {

// Four equations, each four coefficients and its right side, as typed.
using TSystemTexts = std::array<std::array<const char*, 5>, 4>;

// The built-in example: completes in both variants. No exchange (the pivots
// -1, 5, -5 and 5 are all usable); eliminated rows -1 1 3 2 | 10, 0 5 10 5 |
// 30, 0 0 -5 0 | -10, 0 0 0 5 | 15; solution 1, -1, 2, 3; determinant
// (-1) x 5 x (-5) x 5 = 125.
inline constexpr TSystemTexts kExampleSystem = {{{"-1", "1", "3", "2", "10"},
                                                 {"3", "2", "1", "-1", "0"},
                                                 {"2", "3", "-1", "1", "0"},
                                                 {"1", "-1", "2", "3", "15"}}};

// gauss4's text report of kExampleSystem after its header line: each column
// right-aligned to its widest text, the right side after " | ".
inline constexpr const char* kExampleTextReport =
    "Soustava po eliminaci\n"
    "  -1  1   3  2 |  10\n"
    "   0  5  10  5 |  30\n"
    "   0  0  -5  0 | -10\n"
    "   0  0   0  5 |  15\n"
    "Řešení\n"
    "   1\n"
    "  -1\n"
    "   2\n"
    "   3\n"
    "determinant matice soustavy\n"
    "  125\n"
    "\n";

// Stops in the elimination, in both variants: column 2 is twice column 1, so
// step 1 (pivot 1) leaves 0 in column 2 of rows 2 to 4 and step 2 finds no
// usable pivot. Nothing is written.
inline constexpr TSystemTexts kNoPivotInColumnTwo = {{{"1", "2", "3", "4", "1"},
                                                      {"2", "4", "1", "1", "2"},
                                                      {"3", "6", "2", "2", "3"},
                                                      {"1", "2", "0", "5", "4"}}};

// Stops at the back substitution, in both variants: equation 2 is twice
// equation 1. Step 1 zeroes row 2; steps 2 and 3 each exchange the zero pivot
// with the row below, and the last pivot is exactly 0. The eliminated rows
// 1 2 3 4 | 10, 0 -2 -2 -4 | -8, 0 0 -1 -1 | -2, 0 0 0 0 | 0 are written.
inline constexpr TSystemTexts kZeroLastPivot = {{{"1", "2", "3", "4", "10"},
                                                 {"2", "4", "6", "8", "20"},
                                                 {"1", "0", "1", "0", "2"},
                                                 {"0", "1", "0", "1", "2"}}};

// Ends at the back substitution with the variants apart: nothing to
// eliminate, and the last pivot 1E-300 is below the threshold but not zero.
// Ternova stops there; Kivo_Pro divides, and 1E10 / 1E-300 = 1E310 overflows.
// The eliminated system (the input itself) is written either way.
inline constexpr TSystemTexts kTinyLastPivot = {{{"1", "0", "0", "0", "1"},
                                                 {"0", "1", "0", "0", "1"},
                                                 {"0", "0", "1", "0", "1"},
                                                 {"0", "0", "0", "1e-300", "1e10"}}};

// Overflows in the elimination: the pivot 1E-5 is usable, and its multiplier
// 1E305 / 1E-5 = 1E310 is beyond the double range. Nothing is written.
inline constexpr TSystemTexts kOverflowInElimination = {{{"1e-5", "0", "0", "0", "1"},
                                                         {"1e305", "1", "0", "0", "1"},
                                                         {"0", "0", "1", "0", "1"},
                                                         {"0", "0", "0", "1", "1"}}};

// Overflows in the determinant: 1E100 on the diagonal solves to 1, 1, 1, 1,
// and the product of the pivots passes 1E300 to 1E400 at the fourth factor.
// The eliminated system and the solution are written, the determinant not.
inline constexpr TSystemTexts kOverflowInDeterminant = {{{"1e100", "0", "0", "0", "1e100"},
                                                         {"0", "1e100", "0", "0", "1e100"},
                                                         {"0", "0", "1e100", "0", "1e100"},
                                                         {"0", "0", "0", "1e100", "1e100"}}};

// Overflows at the input: the example with 1e400 in equation 3, column 3,
// which no double holds. Nothing is written.
inline constexpr TSystemTexts kOverflowAtInput = {{{"-1", "1", "3", "2", "10"},
                                                   {"3", "2", "1", "-1", "0"},
                                                   {"2", "3", "1e400", "1", "0"},
                                                   {"1", "-1", "2", "3", "15"}}};

// A conversion error at the input: the example with "x" as the right side of
// equation 1 and "y" as the first coefficient of equation 2. An equation's
// right side is read before the next equation, so the error names 'x'.
// Nothing is written.
inline constexpr TSystemTexts kBadRightSideFirst = {{{"-1", "1", "3", "2", "x"},
                                                     {"y", "2", "1", "-1", "0"},
                                                     {"2", "3", "-1", "1", "0"},
                                                     {"1", "-1", "2", "3", "15"}}};

// The system as gauss4 reads it: four lines of five tab-separated cells.
inline std::string TsvLines(const TSystemTexts& system) {
  std::string text;
  for (const auto& equation : system) {
    for (std::size_t j = 0; j < 5; ++j)
      text.append(equation[j]).append(j < 4 ? "\t" : "\n");
  }
  return text;
}

}  // namespace gauss::testing
