#include "core/solve_run.h"

#include "core/extended.h"
#include "core/number_text.h"

namespace gauss {

TSolveResult RunSolve(TLinearSystem& system, TSolverVariant variant,
                      const TDecimalSeparator& separator, TSolveView& view, TSolveStage* stage) {
  TSolveStage local;
  TSolveStage& at = stage != nullptr ? *stage : local;

  at = TSolveStage::ssInput;
  for (int i = 1; i <= 4; ++i) {
    for (int j = 1; j <= 4; ++j)
      StoreDouble(system.Matrix(i, j), ParseNumber(view.MatrixCell(j - 1, i - 1), separator));
    StoreDouble(system.RightSide[i], ParseNumber(view.RightSideCell(i - 1), separator));
  }

  const auto stopped = [&] {
    if (variant == TSolverVariant::svTernova) view.AnnounceStop();
    return TSolveResult{at, TStepOutcome::soStopped};
  };

  TSolverObserver* const observer = view.Observer();
  at = TSolveStage::ssElimination;
  const TEliminationResult elimination =
      observer != nullptr ? Eliminate(system, *observer) : Eliminate(system);
  if (elimination.Outcome == TStepOutcome::soStopped) return stopped();
  for (int i = 1; i <= 4; ++i) {
    for (int j = 1; j <= 4; ++j)
      view.WriteEliminatedMatrixCell(j - 1, i - 1, FormatNumber(system.Matrix(i, j), separator));
    view.WriteEliminatedRightSideCell(i - 1, FormatNumber(system.RightSide[i], separator));
  }

  at = TSolveStage::ssBackSubstitution;
  const TStepOutcome backSubstitution = observer != nullptr
                                            ? BackSubstitute(system, variant, *observer)
                                            : BackSubstitute(system, variant);
  if (backSubstitution == TStepOutcome::soStopped) return stopped();
  for (int i = 1; i <= 4; ++i)
    view.WriteSolutionCell(i - 1, FormatNumber(system.Solution[i], separator));

  at = TSolveStage::ssDeterminant;
  const double determinant = Determinant(system, elimination.ExchangeSign);
  view.WriteDeterminant(FormatNumber(determinant, separator));

  at = TSolveStage::ssDone;
  return {at, TStepOutcome::soCompleted};
}

}  // namespace gauss
