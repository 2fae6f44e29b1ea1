// One way to print a run of many systems: a report writer runs each system as
// its report needs and appends the report. The batch tool's text and JSON
// reports are here; the study protocol adds its own (study/), and a new
// output format is one more writer.
#pragma once

#include <string>
#include <string_view>

#include "batch/system_cells.h"
#include "batch/system_run.h"
#include "core/decimal_separator.h"
#include "core/solver_variant.h"

namespace gauss::batch {

// Every member is const and keeps no state from call to call: the solving
// threads of a run share one writer. Each appends to out, allocates only
// where out has to grow and throws nothing but std::bad_alloc.
class TReportWriter {
 public:
  virtual ~TReportWriter() = default;
  // What comes before the first system's report: nothing, or the head of a
  // page.
  virtual void AppendBegin(std::string& out) const;
  // Runs cells (the system numbered number from 1 over all inputs, whose
  // first line is line of input) with separator, the run's or the one its
  // file says it uses, and appends its report. Returns true when the system
  // counts as failed for the exit status: it ended in the error box, or a
  // part of its report was refused (the exact reference of a cell too large
  // for it).
  virtual bool AppendSystem(std::string& out, const TSystemCells& cells, long long number,
                            std::string_view input, long line,
                            const TDecimalSeparator& separator) const = 0;
  // What comes after the last system's report; failure, when not empty, is
  // why the input could not be read to its end. Nothing, or the end of a page.
  virtual void AppendEnd(std::string& out, std::string_view failure) const;
};

// The window's outputs of each system, as RunSystem keeps them, in
// AppendTextReport's blocks or AppendJsonReport's lines.
class TTextReportWriter : public TReportWriter {
 public:
  explicit TTextReportWriter(TSolverVariant variant) : variant_(variant) {}
  bool AppendSystem(std::string& out, const TSystemCells& cells, long long number,
                    std::string_view input, long line,
                    const TDecimalSeparator& separator) const override;

 private:
  TSolverVariant variant_;
};

class TJsonReportWriter : public TReportWriter {
 public:
  explicit TJsonReportWriter(TSolverVariant variant) : variant_(variant) {}
  bool AppendSystem(std::string& out, const TSystemCells& cells, long long number,
                    std::string_view input, long line,
                    const TDecimalSeparator& separator) const override;

 private:
  TSolverVariant variant_;
};

}  // namespace gauss::batch
