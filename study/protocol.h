// The study protocol of one run: the solver's own steps, as the window would
// show their numbers, and the exact reference beside the computed results.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "batch/system_reader.h"
#include "core/linear_system.h"
#include "core/solve_run.h"
#include "core/solver.h"
#include "study/exact_reference.h"

namespace gauss::batch {

// One pivot column of Eliminate, its numbers as FormatNumber texts.
struct TColumnStep {
  int Column = 0;         // k, 1 to 3
  int PivotRow = 0;       // the row whose entry became the pivot (k without an exchange); 0: a stop
  int ExchangedWith = 0;  // the row exchanged with row k; 0 when none
  std::vector<std::string> Multipliers;              // rows k+1 to 4; none on a stop
  std::array<std::array<std::string, 4>, 4> Matrix;  // [row][column] after the column
  std::array<std::string, 4> RightSide;
  // For the diagnosis of a stop: whether some entry on or below the diagonal
  // of the stopped column was non-zero (but negligible).
  bool StopHadNonZeroEntry = false;
};

struct TSolverSteps {
  // The columns whose step ended, a stop included, in order. A column that
  // an overflow broke off is not among them.
  std::vector<TColumnStep> Columns;
  // Solution[4], Solution[3], ... as computed.
  std::vector<std::string> BackSubstitution;
  // Whether Matrix(4, 4) was exactly zero when the elimination ended.
  bool LastPivotZero = false;
};

// Collects the steps of one run as texts written with separator; with texts
// false only what a diagnosis needs (the columns, their pivot rows, the stop,
// LastPivotZero), without a number text. PivotSearched allocates nothing;
// the other members allocate the texts and the columns they record, and
// throw nothing but std::bad_alloc.
class TStepRecorder : public TSolverObserver {
 public:
  TStepRecorder(TSolverSteps& steps, const TDecimalSeparator& separator, bool texts = true) noexcept
      : steps_(steps), separator_(separator), texts_(texts) {}
  void PivotSearched(int column, int pivotRow) noexcept override;
  void MultiplierStored(int column, int row, double multiplier) override;
  void ColumnDone(int column, const TLinearSystem& system) override;
  void SolutionStored(int unknown, double value) override;

 private:
  TSolverSteps& steps_;
  const TDecimalSeparator& separator_;
  bool texts_;
  TColumnStep current_;
};

// The exact reference of a system that got through input.
struct TExactReport {
  // Why there is none, in Czech, when the exact value of a typed cell has
  // more than kLargestExactDigits digits (batch/exact_number.h); every other
  // member is then left as it is here.
  std::optional<std::string> Refusal;
  // [row][cell]: the four coefficients, then the right side.
  std::array<std::array<bool, 5>, 4> InputExact{};  // does the stored double equal the typed value
  int Rank = 0;
  bool Regular = false;
  std::string Determinant;                             // exact text
  std::optional<std::array<std::string, 4>> Solution;  // for a regular matrix
  std::optional<std::array<int, 4>> SolutionDigits;    // where the run showed the solution
  std::optional<int> DeterminantDigits;                // where the run showed the determinant
  std::string ConditionNumber;                         // 3 digits or "nekonečno"
  // The same 3 digits with the full stop ("4.2", "2.4E9"), a JSON number;
  // none for a singular matrix, whose condition number is infinite, and none
  // beyond the range of a double (1.8E308 and up), which a JSON reader would
  // refuse or read as infinity.
  std::optional<std::string> ConditionValue;
  bool ConditionInfinite = false;        // the matrix is singular
  std::optional<std::string> Diagnosis;  // for a stop, and for a run completed on a singular matrix
};

// What a run showed, for the exact report to judge.
struct TShownResult {
  TSolveStage Stage = TSolveStage::ssDone;
  TStepOutcome Outcome = TStepOutcome::soCompleted;
  std::optional<std::array<std::string_view, 4>> Solution;  // the texts shown, if any
  std::optional<std::string_view> Determinant;
  const TSolverSteps* Steps = nullptr;  // the steps of the run, for a stop
};

// The exact reference for cells that ParseNumber accepted and that stored
// without fault, read with separator, or its Refusal for a cell too long to
// be read exactly: its time and memory are bounded by kLargestExactDigits
// whatever the cells' length. Throws nothing but std::bad_alloc, for the
// texts and for the rationals, which are GMP's (cells outside that promise
// raise ParseNumber's EConvertError or StoreDouble's EOverflow); each thread
// keeps the rationals from call to call.
TExactReport MakeExactReport(const TSystemCells& cells, const TDecimalSeparator& separator,
                             TSolverVariant variant, const TShownResult& shown);

}  // namespace gauss::batch
