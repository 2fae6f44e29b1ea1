// The exact reference beside the solver's result: the system as typed, read
// as exact rationals, eliminated exactly; its rank, determinant, solution and
// condition number; and how near each shown value comes to the exact one.
//
// The rationals are GMP's: where their memory runs out, GMP ends the program
// with a message, so they throw nothing. A function that returns a text
// throws std::bad_alloc when the text cannot be allocated, and nothing else.
#pragma once

#include <array>
#include <gmpxx.h>
#include <optional>
#include <string>

#include "core/decimal_separator.h"

namespace gauss::batch {

// Rows and columns count from 0: Matrix[i][j] is the coefficient of unknown
// j + 1 in equation i + 1.
using TExactMatrix = std::array<std::array<mpq_class, 4>, 4>;
using TExactVector = std::array<mpq_class, 4>;

struct TExactSystem {
  TExactMatrix Matrix;
  TExactVector RightSide;
};

struct TExactAnalysis {
  int Rank = 0;  // of the matrix, 0 to 4
  bool Regular() const noexcept { return Rank == 4; }
  mpq_class Determinant;  // 0 exactly when not regular
  // Only for a regular matrix:
  std::optional<TExactVector> Solution;
  std::optional<TExactMatrix> Inverse;
  // ||A|| x ||A^-1|| in the infinity norm (the largest sum of magnitudes of a
  // row), from the exact inverse.
  std::optional<mpq_class> ConditionNumber;
};

// Gauss-Jordan elimination in rationals, taking in each column the first
// non-zero entry at or below the current row (every choice is exact); a
// column without one is passed over and the rank is the number of pivots.
// Works in rationals that each thread keeps from call to call, so that a run
// of many systems reuses their memory. Throws nothing.
TExactAnalysis AnalyseExactly(const TExactSystem& system);
// The same into analysis, reusing the storage it holds from an earlier call:
// it allocates only where a rational outgrows its limbs.
void AnalyseExactly(const TExactSystem& system, TExactAnalysis& analysis);

// An exact value as a reduced fraction ("-7/3", "5") when its numerator and
// denominator have at most 30 digits each; else its decimal rounded to 20
// significant digits, ties away from zero, trailing zeros dropped, written as
// FormatNumber writes (fixed from 0.0001 up to just below 1E15, otherwise
// with "E") with separator, followed by "…".
std::string ExactText(const mpq_class& value, const TDecimalSeparator& separator);

// value rounded to digits (1 to 40) significant digits, ties away from zero,
// written as FormatNumber writes, trailing zeros dropped: "0" for zero.
std::string RoundedText(const mpq_class& value, int digits, const TDecimalSeparator& separator);

// The condition number to 3 significant digits, or "nekonečno" for a matrix
// that is not regular.
std::string ConditionNumberText(const TExactAnalysis& analysis, const TDecimalSeparator& separator);

// The number of correct significant digits of a shown value against the
// exact one x: the largest d in 0..15 with 2 |shown - x| 10^d <= |x|; 15 when
// shown equals x; for x = 0, 15 when shown is 0 and 0 otherwise; 0 also when
// even d = 0 fails. Throws nothing; its temporaries are GMP's.
int CorrectDigits(const mpq_class& shown, const mpq_class& exact);

}  // namespace gauss::batch
