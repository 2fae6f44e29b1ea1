/*
 * Solves one system from cells to cells: reads the coefficients and right-hand sides through the
 * view, eliminates, substitutes back and computes the determinant, writing each step's numbers
 * once that step succeeds. A stopped step ends the run, so the cells of later steps are not
 * written.
 */
#include "core/solve_run.h"

#include "core/extended.h"
#include "core/number_text.h"

namespace gauss {

void RunSolve(TLinearSystem& system, TSolverVariant variant, const TDecimalSeparator& separator,
              TSolveView& view, TSolveResult& result) {
  // Clears an earlier run's result first, since ParseNumber may throw before any stage is set.
  result = TSolveResult{};

  for (int i = 1; i <= 4; ++i) {
    // Cells are addressed as (column, row) from 0: Matrix(2, 3) is read from MatrixCell(2, 1).
    for (int j = 1; j <= 4; ++j)
      StoreDouble(system.Matrix(i, j), ParseNumber(view.MatrixCell(j - 1, i - 1), separator));
    StoreDouble(system.RightSide[i], ParseNumber(view.RightSideCell(i - 1), separator));
  }

  // Every number text is made in one buffer, without any allocation.
  char buffer[kMaxNumberTextBytes];
  // The returned view points into buffer, so its text holds only until the next call.
  const auto text = [&](double value) {
    return std::string_view(
        buffer, static_cast<std::size_t>(FormatNumberTo(buffer, value, separator) - buffer));
  };

  const auto stop = [&] {
    if (variant == TSolverVariant::svTernova) view.AnnounceStop();
    result.Outcome = TStepOutcome::soStopped;
  };

  TSolverObserver* const observer = view.Observer();
  // Set before the step runs, so a stop leaves Stage naming the step that stopped.
  result.Stage = TSolveStage::ssElimination;
  const TEliminationResult elimination =
      observer != nullptr ? Eliminate(system, *observer) : Eliminate(system);
  if (elimination.Outcome == TStepOutcome::soStopped) {
    stop();
    return;
  }
  for (int i = 1; i <= 4; ++i) {
    for (int j = 1; j <= 4; ++j)
      view.WriteEliminatedMatrixCell(j - 1, i - 1, text(system.Matrix(i, j)));
    view.WriteEliminatedRightSideCell(i - 1, text(system.RightSide[i]));
  }

  result.Stage = TSolveStage::ssBackSubstitution;
  const TStepOutcome backSubstitution = observer != nullptr
                                            ? BackSubstitute(system, variant, *observer)
                                            : BackSubstitute(system, variant);
  if (backSubstitution == TStepOutcome::soStopped) {
    stop();
    return;
  }
  for (int i = 1; i <= 4; ++i)
    view.WriteSolutionCell(i - 1, text(system.Solution[i]));

  result.Stage = TSolveStage::ssDeterminant;
  const double determinant = Determinant(system, elimination.ExchangeSign);
  view.WriteDeterminant(text(determinant));

  result.Stage = TSolveStage::ssDone;
}

}  // namespace gauss
