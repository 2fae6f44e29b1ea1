/*
 * Prints each system as one CSV row under a header row. TSheetReportWriter passes the same
 * delimiter_ to both, runs the system and leaves the layout to AppendSheetRow, which puts cells
 * that may need quoting through AppendCsvCell. The order of cells there has to match
 * kSheetColumns.
 */
#include "batch/sheet_report.h"

#include <charconv>

#include "batch/report.h"

namespace gauss::batch {

char SheetDelimiter(const TDecimalSeparator& separator) noexcept {
  return separator.Utf8() == "," ? ';' : ',';
}

void AppendCsvCell(std::string& out, std::string_view text, char delimiter) {
  // A text such as a"b comes out as "a""b", while one without special characters is copied as it
  // is.
  const bool quoted =
      text.find_first_of(std::string{delimiter, '"', '\r', '\n'}) != std::string_view::npos;
  if (!quoted) {
    out += text;
    return;
  }
  out += '"';
  for (const char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

void AppendSheetHeader(std::string& out, char delimiter) {
  bool first = true;
  for (const std::string_view column : kSheetColumns) {
    if (!first) out += delimiter;
    first = false;
    out += column;
  }
  out += '\n';
}

void AppendSheetRow(std::string& out, const TSystemReport& report, std::string_view input,
                    long line, char delimiter) {
  char digits[24];
  out.append(digits, std::to_chars(digits, digits + sizeof digits, report.Number).ptr);
  out += delimiter;
  std::string located(input);
  located += ':';
  located.append(digits, std::to_chars(digits, digits + sizeof digits, line).ptr);
  AppendCsvCell(out, located, delimiter);
  out += delimiter;
  out += OutcomeName(report.Outcome);
  out += delimiter;
  // Only the cell's content is conditional here and below; the delimiters are written regardless.
  // Each row thus has 10 delimiters and 11 cells, and later values stay under their headings.
  if (report.Outcome != TRunOutcome::roCompleted) out += StageName(report.Stage);
  out += delimiter;
  if (report.Message) AppendCsvCell(out, *report.Message, delimiter);
  out += delimiter;
  if (report.Hint) AppendCsvCell(out, *report.Hint, delimiter);
  for (std::size_t i = 0; i < 4; ++i) {
    out += delimiter;
    // Without a solution the four cells x1 to x4 stay empty.
    if (report.Solution) AppendCsvCell(out, (*report.Solution)[i].View(), delimiter);
  }
  out += delimiter;
  if (report.Determinant) AppendCsvCell(out, report.Determinant->View(), delimiter);
  out += '\n';
}

void TSheetReportWriter::AppendBegin(std::string& out) const {
  AppendSheetHeader(out, delimiter_);
}

bool TSheetReportWriter::AppendSystem(std::string& out, const TSystemCells& cells, long long number,
                                      std::string_view input, long line,
                                      const TDecimalSeparator& separator) const {
  TSystemReport report = RunSystem(cells, variant_, separator);
  report.Number = number;
  AppendSheetRow(out, report, input, line, delimiter_);
  return report.Outcome == TRunOutcome::roError;
}

}  // namespace gauss::batch
