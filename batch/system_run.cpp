#include "batch/system_run.h"

#include "core/exceptions.h"

namespace gauss::batch {

namespace {

// The window's grids, with the input cells taken from the file and the
// output cells kept in the report.
class TBatchView : public TSolveView {
 public:
  TBatchView(const TSystemCells& cells, TSystemReport& report, TSolverObserver* observer)
      : cells_(cells), report_(report), observer_(observer) {}

  std::string MatrixCell(int column, int row) override { return Cell(column, row); }
  std::string RightSideCell(int row) override { return Cell(4, row); }
  void WriteEliminatedMatrixCell(int column, int row, const std::string& text) override {
    Eliminated().Matrix[Index(row)][Index(column)] = text;
  }
  void WriteEliminatedRightSideCell(int row, const std::string& text) override {
    Eliminated().RightSide[Index(row)] = text;
  }
  void WriteSolutionCell(int row, const std::string& text) override {
    if (!report_.Solution) report_.Solution.emplace();
    (*report_.Solution)[Index(row)] = text;
  }
  void WriteDeterminant(const std::string& text) override { report_.Determinant = text; }
  void AnnounceStop() override { report_.Message = kStopMessage; }
  TSolverObserver* Observer() override { return observer_; }

 private:
  static std::size_t Index(int i) { return static_cast<std::size_t>(i); }
  const std::string& Cell(int column, int row) const { return cells_[Index(row)][Index(column)]; }
  TEliminatedTexts& Eliminated() {
    if (!report_.Eliminated) report_.Eliminated.emplace();
    return *report_.Eliminated;
  }

  const TSystemCells& cells_;
  TSystemReport& report_;
  TSolverObserver* observer_;
};

}  // namespace

TSystemReport RunSystem(const TSystemCells& cells, TSolverVariant variant,
                        const TDecimalSeparator& separator, const TProtocolOptions& options) {
  TSystemReport report;
  // The steps are recorded for the exact reference's diagnosis of a stop too.
  TSolverSteps steps;
  std::optional<TStepRecorder> recorder;
  if (options.Steps || options.Exact) recorder.emplace(steps, separator);
  TBatchView view(cells, report, recorder ? &*recorder : nullptr);
  TLinearSystem system;
  TSolveStage stage = TSolveStage::ssInput;
  TStepOutcome outcome = TStepOutcome::soCompleted;
  try {
    const TSolveResult result = RunSolve(system, variant, separator, view, &stage);
    report.Stage = result.Stage;
    outcome = result.Outcome;
    report.Outcome = result.Outcome == TStepOutcome::soStopped ? TRunOutcome::roStopped
                                                               : TRunOutcome::roCompleted;
  } catch (const Exception& e) {
    report.Outcome = TRunOutcome::roError;
    report.Stage = stage;
    report.Message = ErrorBoxText(e.Message());
  }
  if (options.Input) report.Input = cells;
  if (!options.Any() || report.Stage == TSolveStage::ssInput) return report;

  if (options.Exact) {
    TShownResult shown;
    shown.Stage = report.Stage;
    shown.Outcome = outcome;
    shown.Solution = report.Solution ? &*report.Solution : nullptr;
    shown.Determinant = report.Determinant ? &*report.Determinant : nullptr;
    shown.Steps = &steps;
    report.Exact = MakeExactReport(cells, separator, variant, shown);
  }
  if (options.Steps) report.Steps = std::move(steps);
  return report;
}

}  // namespace gauss::batch
