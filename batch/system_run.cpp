#include "batch/system_run.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <stdexcept>
#include <utility>

#include "core/exceptions.h"
#include "core/linear_system.h"
#include "core/number_grammar.h"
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

// The hint for the cell that the error box names ("'2,5' is not a valid
// floating point value."): the first cell that is no number and whose quoted
// text the message holds.
std::optional<std::string> HintForCells(const TSystemCells& cells,
                                        const TDecimalSeparator& separator,
                                        const std::string& message) {
  for (const auto& row : cells) {
    for (const std::string& cell : row) {
      if (ScanNumberText(cell, separator)) continue;
      if (message.find("'" + cell + "'") == std::string::npos) continue;
      return InputHint(cell, separator);
    }
  }
  return std::nullopt;
}

// Whether text is a whole number grouped by thousands with mark (one of the
// marks given) between the groups, its first group one to three digits.
bool GroupedByThousands(std::string_view text, std::initializer_list<std::string_view> marks) {
  while (text.starts_with(' '))
    text.remove_prefix(1);
  while (text.ends_with(' '))
    text.remove_suffix(1);
  if (text.starts_with('-') || text.starts_with('+')) text.remove_prefix(1);
  const auto digits = [&text](std::size_t most) {
    std::size_t count = 0;
    while (count < text.size() && count < most && text[count] >= '0' && text[count] <= '9')
      ++count;
    text.remove_prefix(count);
    return count;
  };
  const std::size_t first = digits(3);
  if (first == 0) return false;
  bool grouped = false;
  while (!text.empty()) {
    const auto mark = std::find_if(marks.begin(), marks.end(),
                                   [&text](std::string_view m) { return text.starts_with(m); });
    if (mark == marks.end()) return false;
    text.remove_prefix(mark->size());
    if (digits(3) != 3) return false;
    grouped = true;
  }
  return grouped;
}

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
    if (result.Stage == TSolveStage::ssInput)
      report.Hint = HintForCells(cells, separator, *report.Message);
  }
  report.Stage = result.Stage;
  return result.Outcome;
}

}  // namespace

std::optional<std::string> InputHint(std::string_view text, const TDecimalSeparator& separator) {
  static const TDecimalSeparator kComma = *TDecimalSeparator::FromUtf8(",");
  static const TDecimalSeparator kPoint;
  const bool comma = separator == kComma;
  const TDecimalSeparator& other = comma ? kPoint : kComma;
  // "1 000" and "1 000 000" with the no-break spaces (U+00A0, U+202F) a
  // spreadsheet puts there, "1'000"; "1.000" or "1,000" only where that mark
  // is not a decimal separator that would read it.
  if (GroupedByThousands(text, {" ", "\u00A0", "\u202F", "'"})) {
    return std::string(
        "thousands separators are not read (nor by the window): write the number "
        "without them");
  }
  if (ScanNumberText(text, other)) {
    return std::string("with --separator ") + std::string(other.Utf8()) +
           " this cell reads as a number (the decimal separator here is \"" +
           std::string(separator.Utf8()) + "\")";
  }
  if (GroupedByThousands(text, {comma ? "." : ","})) {
    return std::string(
        "thousands separators are not read (nor by the window): write the number "
        "without them");
  }
  return std::nullopt;
}

TSystemReport RunSystem(const TSystemCells& cells, TSolverVariant variant,
                        const TDecimalSeparator& separator, TSolverObserver* observer) {
  TSystemReport report;
  Run(cells, variant, separator, observer, report);
  return report;
}

}  // namespace gauss::batch
