// A results sheet written as an .xlsx workbook with libxlsxwriter: one sheet,
// its rows written in order and not kept (the library's constant-memory
// mode), a number cell stored as a number, so that a spreadsheet computes
// with it, a text cell as a text.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace gauss::workbook {

// A sheet that cannot be written: what() names the file and libxlsxwriter's
// reason.
class TXlsxError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct TSheetCell {
  std::string Text;     // for a text cell; empty with Number for a number
  bool Number = false;  // Value holds the cell
  double Value = 0;
};

class TXlsxSheetWriter {
 public:
  // Creates the workbook at path, with one sheet named sheetName; throws
  // TXlsxError when it cannot be made.
  TXlsxSheetWriter(const std::string& path, const std::string& sheetName);
  ~TXlsxSheetWriter();
  TXlsxSheetWriter(const TXlsxSheetWriter&) = delete;
  TXlsxSheetWriter& operator=(const TXlsxSheetWriter&) = delete;

  // The widths of the first columns, in characters, the first row kept in
  // view while the sheet scrolls, and a landscape page as wide as all the
  // columns when it is printed; before the first row.
  void Layout(const std::vector<double>& widths);

  // The next row; an empty text cell is left empty. The first row is bold
  // (the header). Throws TXlsxError beyond the sheet's 1 048 576 rows or
  // 16 384 columns.
  void Row(const std::vector<TSheetCell>& cells);

  // Writes the file; throws TXlsxError when that fails (a full disk, a
  // folder that is not there). Called once; the destructor of a writer not
  // closed discards the workbook.
  void Close();

 private:
  struct TState;
  std::unique_ptr<TState> state_;
};

}  // namespace gauss::workbook
