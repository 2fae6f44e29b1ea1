#include "study/exact_reference.h"

#include <cassert>
#include <utility>

namespace gauss::batch {

namespace {

constexpr std::size_t kFractionDigits = 30;
constexpr int kDecimalDigits = 20;
constexpr int kFixedLow = -3;  // as FormatNumber: 0.d1d2... x 10^N fixed for -3 <= N <= 15
constexpr int kFixedHigh = 15;

mpz_class PowerOfTen(unsigned long exponent) {
  mpz_class power;
  mpz_ui_pow_ui(power.get_mpz_t(), 10, exponent);
  return power;
}

// |value| x 10^shift for any shift, exactly.
mpq_class Shifted(const mpq_class& magnitude, long shift) {
  if (shift >= 0) return magnitude * mpq_class(PowerOfTen(static_cast<unsigned long>(shift)));
  mpq_class result(magnitude.get_num(),
                   magnitude.get_den() * PowerOfTen(static_cast<unsigned long>(-shift)));
  result.canonicalize();
  return result;
}

// The number of decimal digits of |value| (1 for zero). mpz_sizeinbase may
// count one too many, so its answer is checked.
std::size_t DecimalDigits(const mpz_class& value) {
  const std::size_t size = mpz_sizeinbase(value.get_mpz_t(), 10);
  if (size > 1 && mpz_cmpabs(value.get_mpz_t(), PowerOfTen(size - 1).get_mpz_t()) < 0)
    return size - 1;
  return size;
}

}  // namespace

TExactAnalysis AnalyseExactly(const TExactSystem& system) {
  TExactAnalysis analysis;
  AnalyseExactly(system, analysis);
  return analysis;
}

namespace {

// [A | b | I], eliminated above and below each pivot, and the rationals the
// elimination works in. One per thread, kept from call to call: an
// assignment reuses their limbs, so a run of many systems does not allocate
// for each of them.
constexpr int kColumns = 9;
struct TWorkspace {
  std::array<std::array<mpq_class, kColumns>, 4> Rows;
  mpq_class Determinant, Pivot, Factor, Product, Sum, Largest;
};

// Gauss-Jordan elimination of the workspace's rows, the determinant beside
// it; the number of pivots found.
std::size_t EliminateGaussJordan(TWorkspace& workspace) {
  auto& rows = workspace.Rows;
  mpq_class& determinant = workspace.Determinant;
  determinant = 1;
  std::size_t pivotRow = 0;
  mpq_class& factor = workspace.Factor;
  mpq_class& product = workspace.Product;
  mpq_class& pivot = workspace.Pivot;
  for (std::size_t column = 0; column < 4 && pivotRow < 4; ++column) {
    std::size_t found = pivotRow;
    while (found < 4 && sgn(rows[found][column]) == 0)
      ++found;
    if (found == 4) continue;
    if (found != pivotRow) {
      std::swap(rows[found], rows[pivotRow]);
      determinant = -determinant;
    }
    pivot = rows[pivotRow][column];
    determinant *= pivot;
    for (std::size_t j = column; j < kColumns; ++j)
      if (sgn(rows[pivotRow][j]) != 0) rows[pivotRow][j] /= pivot;
    for (std::size_t i = 0; i < 4; ++i) {
      if (i == pivotRow || sgn(rows[i][column]) == 0) continue;
      factor = rows[i][column];
      // Most entries of [A | b | I] are zero; a zero in the pivot row changes nothing.
      for (std::size_t j = column; j < kColumns; ++j) {
        if (sgn(rows[pivotRow][j]) == 0) continue;
        mpq_mul(product.get_mpq_t(), factor.get_mpq_t(), rows[pivotRow][j].get_mpq_t());
        mpq_sub(rows[i][j].get_mpq_t(), rows[i][j].get_mpq_t(), product.get_mpq_t());
      }
    }
    ++pivotRow;
  }
  return pivotRow;
}

// The largest sum of magnitudes of a row of m, into result; sum is scratch.
void InfinityNorm(const TExactMatrix& m, mpq_class& sum, mpq_class& result) {
  result = 0;
  for (const auto& row : m) {
    sum = 0;
    for (const mpq_class& value : row) {
      if (sgn(value) >= 0) {
        sum += value;
      } else {
        sum -= value;
      }
    }
    if (sum > result) result = sum;
  }
}

}  // namespace

void AnalyseExactly(const TExactSystem& system, TExactAnalysis& analysis) {
  thread_local TWorkspace workspace;
  auto& rows = workspace.Rows;
  for (std::size_t i = 0; i < 4; ++i) {
    for (std::size_t j = 0; j < 4; ++j)
      rows[i][j] = system.Matrix[i][j];
    rows[i][4] = system.RightSide[i];
    for (std::size_t j = 0; j < 4; ++j)
      rows[i][5 + j] = i == j ? 1 : 0;
  }

  analysis.Rank = static_cast<int>(EliminateGaussJordan(workspace));
  if (!analysis.Regular()) {
    analysis.Determinant = 0;
    analysis.Solution.reset();
    analysis.Inverse.reset();
    analysis.ConditionNumber.reset();
    return;
  }
  analysis.Determinant = workspace.Determinant;
  // Regular: every column had its pivot in its own row, now 1.
  TExactVector& solution = analysis.Solution ? *analysis.Solution : analysis.Solution.emplace();
  TExactMatrix& inverse = analysis.Inverse ? *analysis.Inverse : analysis.Inverse.emplace();
  for (std::size_t i = 0; i < 4; ++i) {
    solution[i] = rows[i][4];
    for (std::size_t j = 0; j < 4; ++j)
      inverse[i][j] = rows[i][5 + j];
  }
  mpq_class& condition =
      analysis.ConditionNumber ? *analysis.ConditionNumber : analysis.ConditionNumber.emplace();
  InfinityNorm(system.Matrix, workspace.Sum, workspace.Largest);
  InfinityNorm(inverse, workspace.Sum, condition);
  condition *= workspace.Largest;
}

std::string RoundedText(const mpq_class& value, int digits, const TDecimalSeparator& separator) {
  assert(digits >= 1 && digits <= 40);
  if (sgn(value) == 0) return "0";
  const mpq_class magnitude = abs(value);

  // n with 10^(n-1) <= |value| < 10^n: the value is 0.d1d2... x 10^n.
  long n = static_cast<long>(DecimalDigits(magnitude.get_num())) -
           static_cast<long>(DecimalDigits(magnitude.get_den())) + 1;
  while (Shifted(magnitude, -n) >= 1)
    ++n;
  while (Shifted(magnitude, 1 - n) < 1)
    --n;

  // The first digits, ties away from zero: floor(|value| 10^(digits-n) + 1/2).
  const mpq_class scaled = Shifted(magnitude, digits - n) + mpq_class(1, 2);
  mpz_class rounded = scaled.get_num() / scaled.get_den();
  if (rounded == PowerOfTen(static_cast<unsigned long>(digits))) {
    rounded /= 10;
    ++n;
  }
  std::string significant = rounded.get_str();
  while (significant.size() > 1 && significant.back() == '0')
    significant.pop_back();
  const long k = static_cast<long>(significant.size());

  std::string text;
  if (sgn(value) < 0) text += '-';
  if (n >= kFixedLow && n <= kFixedHigh) {
    if (n >= 1) {
      if (k <= n) {
        text.append(significant).append(static_cast<std::size_t>(n - k), '0');
      } else {
        text.append(significant, 0, static_cast<std::size_t>(n))
            .append(separator.Utf8())
            .append(significant, static_cast<std::size_t>(n));
      }
    } else {
      text.append("0").append(separator.Utf8()).append(static_cast<std::size_t>(-n), '0');
      text.append(significant);
    }
  } else {
    text += significant[0];
    if (k > 1) text.append(separator.Utf8()).append(significant, 1);
    text += 'E';
    text += std::to_string(n - 1);
  }
  return text;
}

std::string ExactText(const mpq_class& value, const TDecimalSeparator& separator) {
  if (DecimalDigits(value.get_num()) <= kFractionDigits &&
      DecimalDigits(value.get_den()) <= kFractionDigits)
    return value.get_str();
  return RoundedText(value, kDecimalDigits, separator) + "…";
}

std::string ConditionNumberText(const TExactAnalysis& analysis,
                                const TDecimalSeparator& separator) {
  if (!analysis.ConditionNumber) return "nekonečno";
  return RoundedText(*analysis.ConditionNumber, 3, separator);
}

int CorrectDigits(const mpq_class& shown, const mpq_class& exact) {
  constexpr int kMost = 15;
  if (sgn(exact) == 0) return sgn(shown) == 0 ? kMost : 0;
  if (shown == exact) return kMost;
  const mpq_class twiceError = 2 * abs(shown - exact);
  const mpq_class magnitude = abs(exact);
  for (int d = kMost; d >= 0; --d) {
    if (Shifted(twiceError, d) <= magnitude) return d;
  }
  return 0;
}

}  // namespace gauss::batch
