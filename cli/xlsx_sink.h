// gauss4 --xlsx FILE: the sheet's CSV rows (batch/sheet_report.h), as the run
// writes them, made into an .xlsx workbook: the number columns (the system's
// number, the solution, the determinant) as numbers, the rest as texts.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "cli/driver.h"
#include "core/decimal_separator.h"
#include "workbook/xlsx_writer.h"

namespace gauss::cli {

class TXlsxSink : public batch::TByteSink {
 public:
  // Makes the workbook at path (throws workbook::TXlsxError); the rows come
  // with delimiter between their cells, their numbers with separator, or
  // with a CSV file's own separator ('.' or ',').
  TXlsxSink(const std::string& path, char delimiter, TDecimalSeparator separator);
  // Takes the bytes of whole and partial rows; throws std::system_error
  // (EIO) when the sheet cannot take a row.
  void Write(std::string_view bytes) override;
  // Writes the file after the last row; throws workbook::TXlsxError.
  void Close();

 private:
  void TakeRow(std::string_view row);

  workbook::TXlsxSheetWriter writer_;
  char delimiter_;
  TDecimalSeparator separator_;
  std::string pending_;  // a row not yet ended
  std::vector<workbook::TSheetCell> cells_;
};

}  // namespace gauss::cli
