// One system's run with the study protocol (gauss4's --steps, --exact and
// --html): the window's outputs, with the solver's steps, the exact reference
// and the cells as typed where they were asked for, and the JSON and text
// reports that show them. Every function here that appends allocates only
// where its string has to grow and throws nothing but std::bad_alloc.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "batch/report_writer.h"
#include "batch/system_cells.h"
#include "batch/system_run.h"
#include "core/decimal_separator.h"
#include "core/solver_variant.h"
#include "study/protocol.h"
#include "study/protocol_options.h"

namespace gauss::batch {

// What RunSystem reports, and the study protocol where it was asked for: the
// steps and the exact reference only for a system that got through input,
// the cells as typed (for the HTML protocol) for every system.
struct TStudyReport : TSystemReport {
  std::optional<TSolverSteps> Steps;
  std::optional<TExactReport> Exact;
  std::optional<TSystemCells> Input;
};

// RunSystem with a recorder of the steps around the run, then the exact
// reference of what it showed. Allocates for what options ask to keep, so it
// throws only std::bad_alloc (GMP's lack of memory, for the exact reference,
// ends the program).
TStudyReport RunStudy(const TSystemCells& cells, TSolverVariant variant,
                      const TDecimalSeparator& separator, const TProtocolOptions& options);

// Whether the run counts as failed: it ended in the error box, or its exact
// reference was refused.
bool Failed(const TStudyReport& report) noexcept;

// One line: the object with WriteJsonMembers's members, then those of the
// study protocol where the report holds them: "steps" (one object per pivot
// column reached: "column", "pivotRow", "exchangedWith", "multipliers",
// "matrix", "rightSide") and "backSubstitution", then "exact"; then "input"
// (WriteJsonInput) and '\n'.
void AppendJsonReport(std::string& out, const TStudyReport& report, std::string_view input,
                      long line);

// AppendTextReport's block, with the steps before the window's outputs and
// the exact reference after them where the report holds them.
void AppendTextReport(std::string& out, const TStudyReport& report, std::string_view input,
                      long line);

// The text and JSON reports with the parts of the study protocol that
// options ask for (both writers of batch/ with none).
class TProtocolTextWriter : public TReportWriter {
 public:
  TProtocolTextWriter(TSolverVariant variant, const TProtocolOptions& options)
      : variant_(variant), options_(options) {}
  bool AppendSystem(std::string& out, const TSystemCells& cells, long long number,
                    std::string_view input, long line,
                    const TDecimalSeparator& separator) const override;

 private:
  TSolverVariant variant_;
  TProtocolOptions options_;
};

class TProtocolJsonWriter : public TReportWriter {
 public:
  TProtocolJsonWriter(TSolverVariant variant, const TProtocolOptions& options)
      : variant_(variant), options_(options) {}
  bool AppendSystem(std::string& out, const TSystemCells& cells, long long number,
                    std::string_view input, long line,
                    const TDecimalSeparator& separator) const override;

 private:
  TSolverVariant variant_;
  TProtocolOptions options_;
};

}  // namespace gauss::batch
