// The results as a sheet: one row per system, for a spreadsheet to open. A
// header row names the columns; each system's row holds its number, where it
// came from, how its run ended, the error box's text and the hint, and the
// solution and
// the determinant as the window shows them. The CSV is written for the
// spreadsheet of the run's decimal separator: ';' between the cells where the
// separator is the comma (as a Czech spreadsheet saves and opens CSV), ','
// otherwise, and a cell quoted (RFC 4180) when it holds the delimiter, a
// double quote or a line end.
#pragma once

#include <string>
#include <string_view>

#include "batch/report_writer.h"
#include "batch/system_run.h"
#include "core/decimal_separator.h"

namespace gauss::batch {

// The sheet's columns, in order.
inline constexpr std::string_view kSheetColumns[] = {"system",  "input", "outcome",    "stage",
                                                     "message", "hint",  "x1",         "x2",
                                                     "x3",      "x4",    "determinant"};

// The CSV delimiter for a sheet of numbers written with separator: ';' for
// the comma, ',' for any other.
char SheetDelimiter(const TDecimalSeparator& separator) noexcept;

// The header row, then '\n'. Throws nothing but std::bad_alloc.
void AppendSheetHeader(std::string& out, char delimiter);

// The row of report (its system's first line is line of input), then '\n'.
// An absent value is an empty cell. Throws nothing but std::bad_alloc.
void AppendSheetRow(std::string& out, const TSystemReport& report, std::string_view input,
                    long line, char delimiter);

// The sheet's rows: the header first, then one row per system, of the
// window's outputs as RunSystem keeps them.
class TSheetReportWriter : public TReportWriter {
 public:
  TSheetReportWriter(TSolverVariant variant, char delimiter)
      : variant_(variant), delimiter_(delimiter) {}
  void AppendBegin(std::string& out) const override;
  bool AppendSystem(std::string& out, const TSystemCells& cells, long long number,
                    std::string_view input, long line,
                    const TDecimalSeparator& separator) const override;

 private:
  TSolverVariant variant_;
  char delimiter_;
};

// One CSV cell: text, quoted when it holds the delimiter, a double quote, CR
// or LF, each double quote doubled.
void AppendCsvCell(std::string& out, std::string_view text, char delimiter);

}  // namespace gauss::batch
