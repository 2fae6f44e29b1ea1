/*
 * Runs one system with the writer's solver variant and prints the outcome as text or JSON, both
 * formats following the same steps. The base class supplies an empty beginning and end, so a
 * format overrides these only when it needs them.
 */
#include "batch/report_writer.h"

#include "batch/report.h"

namespace gauss::batch {

void TReportWriter::AppendBegin(std::string& /*out*/) const {}

void TReportWriter::AppendEnd(std::string& /*out*/, std::string_view /*failure*/) const {}

bool TTextReportWriter::AppendSystem(std::string& out, const TSystemCells& cells, long long number,
                                     std::string_view input, long line,
                                     const TDecimalSeparator& separator) const {
  TSystemReport report = RunSystem(cells, variant_, separator);
  // RunSystem is not given the number, so it has to be set before the report is printed.
  report.Number = number;
  AppendTextReport(out, report, input, line);
  return report.Outcome == TRunOutcome::roError;
}

bool TJsonReportWriter::AppendSystem(std::string& out, const TSystemCells& cells, long long number,
                                     std::string_view input, long line,
                                     const TDecimalSeparator& separator) const {
  TSystemReport report = RunSystem(cells, variant_, separator);
  report.Number = number;
  AppendJsonReport(out, report, input, line);
  return report.Outcome == TRunOutcome::roError;
}

}  // namespace gauss::batch
