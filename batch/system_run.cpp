#include "batch/system_run.h"

#include <cstring>
#include <stdexcept>
#include <utility>

#include "core/exceptions.h"
#include "core/linear_system.h"
#include "core/solver.h"

namespace gauss::batch {

void TNumberCell::Assign(std::string_view text) {
  if (text.size() > bytes_.size()) throw std::length_error("a number text longer than 25 bytes");
  std::memcpy(bytes_.data(), text.data(), text.size());
  size_ = static_cast<std::uint8_t>(text.size());
}

namespace {

// The window's grids, with the input cells taken from the file and the
// output cells kept in the report.
class TBatchView : public TSolveView {
 public:
  TBatchView(const TSystemCells& cells, TSystemReport& report, TSolverObserver* observer)
      : cells_(cells), report_(report), observer_(observer) {}

  std::string_view MatrixCell(int column, int row) override { return Cell(column, row); }
  std::string_view RightSideCell(int row) override { return Cell(4, row); }
  void WriteEliminatedMatrixCell(int column, int row, std::string_view text) override {
    Eliminated().Matrix[Index(row)][Index(column)].Assign(text);
  }
  void WriteEliminatedRightSideCell(int row, std::string_view text) override {
    Eliminated().RightSide[Index(row)].Assign(text);
  }
  void WriteSolutionCell(int row, std::string_view text) override {
    if (!report_.Solution) report_.Solution.emplace();
    (*report_.Solution)[Index(row)].Assign(text);
  }
  void WriteDeterminant(std::string_view text) override { report_.Determinant.emplace(text); }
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

// One press of "Řešit" through view into report: its stage and outcome, or
// the error box. Returns the solver's outcome (soCompleted after an error).
TStepOutcome Run(const TSystemCells& cells, TSolverVariant variant,
                 const TDecimalSeparator& separator, TSolverObserver* observer,
                 TSystemReport& report) {
  // Number texts are digits, "-", "E", "INF", "NAN" and the separator.
  const std::string_view sep = separator.Utf8();
  report.PlainNumbers =
      sep.size() == 1 && sep[0] >= 0x20 && sep[0] < 0x7F && sep[0] != '"' && sep[0] != '\\';
  TBatchView view(cells, report, observer);
  TLinearSystem system;
  TSolveResult result;
  try {
    RunSolve(system, variant, separator, view, result);
    report.Outcome = result.Outcome == TStepOutcome::soStopped ? TRunOutcome::roStopped
                                                               : TRunOutcome::roCompleted;
  } catch (const Exception& e) {
    report.Outcome = TRunOutcome::roError;
    report.Message = ErrorBoxText(e.Message());
  }
  report.Stage = result.Stage;
  return result.Outcome;
}

}  // namespace

TSystemReport RunSystem(const TSystemCells& cells, TSolverVariant variant,
                        const TDecimalSeparator& separator, TSolverObserver* observer) {
  TSystemReport report;
  Run(cells, variant, separator, observer, report);
  return report;
}

}  // namespace gauss::batch
