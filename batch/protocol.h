// The study protocol of one run: the solver's own steps, as the window would
// show their numbers, and the exact reference beside the computed results.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "batch/exact_reference.h"
#include "batch/system_reader.h"
#include "core/linear_system.h"
#include "core/solve_run.h"
#include "core/solver.h"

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
};

// Collects the steps of one run as texts written with separator.
class TStepRecorder : public TSolverObserver {
 public:
  TStepRecorder(TSolverSteps& steps, const TDecimalSeparator& separator)
      : steps_(steps), separator_(separator) {}
  void PivotSearched(int column, int pivotRow) override;
  void MultiplierStored(int column, int row, double multiplier) override;
  void ColumnDone(int column, const TLinearSystem& system) override;
  void SolutionStored(int unknown, double value) override;

 private:
  TSolverSteps& steps_;
  const TDecimalSeparator& separator_;
  TColumnStep current_;
};

// The exact reference of a system that got through input.
struct TExactReport {
  // [row][cell]: the four coefficients, then the right side.
  std::array<std::array<bool, 5>, 4> InputExact{};  // does the stored double equal the typed value
  int Rank = 0;
  bool Regular = false;
  std::string Determinant;                             // exact text
  std::optional<std::array<std::string, 4>> Solution;  // for a regular matrix
  std::optional<std::array<int, 4>> SolutionDigits;    // where the run showed the solution
  std::optional<int> DeterminantDigits;                // where the run showed the determinant
  std::string ConditionNumber;                         // 3 digits or "nekonečno"
  std::optional<std::string> Diagnosis;                // for a stop of the solver
};

// What a run showed, for the exact report to judge.
struct TShownResult {
  TSolveStage Stage = TSolveStage::ssDone;
  TStepOutcome Outcome = TStepOutcome::soCompleted;
  const std::array<std::string, 4>* Solution = nullptr;  // the texts shown, if any
  const std::string* Determinant = nullptr;
  const TSolverSteps* Steps = nullptr;  // the steps of the run, for a stop
};

// The exact reference for cells that ParseNumber accepted and that stored
// without fault, read with separator.
TExactReport MakeExactReport(const TSystemCells& cells, const TDecimalSeparator& separator,
                             TSolverVariant variant, const TShownResult& shown);

}  // namespace gauss::batch
