// Reading the systems' table straight from a workbook, as a spreadsheet
// program saves it: Office Open XML (.xlsx, as Excel and LibreOffice save it)
// and OpenDocument (.ods, LibreOffice's own). One sheet is read, the first or
// the one named, and turned into the text a spreadsheet would copy from it:
// one line per row, the row's cells separated by TAB, each cell as the sheet
// shows it. Sheet row r is line r, so a message's line number is the row the
// teacher sees.
//
// A workbook is a zip archive of XML parts; libzip opens the archive in
// memory and pugixml parses the parts. Every part read is bounded (see
// TWorkbookLimits), so that a zip bomb or a sheet of a million repeated
// columns is refused before it takes the memory.
#pragma once

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "core/decimal_separator.h"
#include "core/messages.h"

namespace gauss::workbook {

enum class TWorkbookKind { wkXlsx, wkOds };

// Whether bytes (the first few of a file are enough) begin as a zip archive,
// as every .xlsx and .ods does. Neither throws nor allocates.
bool LooksLikeZip(std::string_view bytes) noexcept;

// A workbook that cannot be read. Row() is the sheet's row (from 1) the
// problem is in, 0 when it concerns the workbook as a whole. What() is the
// problem in English, Said() in the user's language (core/messages.h).
class TWorkbookError : public std::runtime_error {
 public:
  TWorkbookError(long row, const std::string& problem) : std::runtime_error(problem), row_(row) {}
  TWorkbookError(long row, TBilingual problem)
      : std::runtime_error(problem.English), row_(row), said_(std::move(problem.Local)) {}
  long Row() const noexcept { return row_; }
  std::string Said() const { return said_.empty() ? std::string(what()) : said_; }

 private:
  long row_;
  std::string said_;
};

struct TWorkbookLimits {
  // The largest workbook file read, in bytes.
  std::size_t FileBytes = std::size_t{256} << 20;
  // The largest part of it unpacked, in bytes: the sheet's XML and the
  // shared strings. A part whose header or whose data says more is refused.
  std::size_t PartBytes = std::size_t{256} << 20;
  // The largest text made of the sheet, in bytes.
  std::size_t TextBytes = std::size_t{256} << 20;
  // The sheet's extent as the spreadsheet programs allow it.
  long Rows = 1048576;
  long Columns = 16384;
};

struct TSheetOptions {
  // The sheet by its name; none: the first sheet of the workbook.
  std::optional<std::string> Sheet;
  // The decimal separator a number cell is shown with.
  TDecimalSeparator Separator;
  TWorkbookLimits Limits;
};

// The chosen sheet of the workbook in bytes, as text: row r on line r, every
// line ended by LF, the cells of a row separated by TAB up to its last cell
// that is not empty (so an empty row is an empty line), nothing after the
// last row that holds a cell. A cell reads as the sheet shows it:
// - a number (typed, or a formula's result) as its value rounded to 15
//   significant digits, as spreadsheet programs show it, in the cell's
//   number format where that is a fixed number of decimals ("0.00"), a
//   scientific one ("0.00E+00") or a percentage, and otherwise (General,
//   dates, fractions...) in General's form: no trailing zeros, an exponent
//   ("1E-09") when the value is below 1e-4 or reaches 1e15; thousands are not
//   grouped; the separator is options.Separator;
// - a text as it stands, except that a TAB or a line break in it reads as a
//   space (no cell of a system can hold either);
// - a logical value as TRUE or FALSE, an error as its code (#DIV/0!);
// - a cell that a merge covers as empty (the merged cell's content is in its
//   first cell, as the sheet shows it).
// Throws TWorkbookError for a workbook that is not a valid .xlsx or .ods, a
// sheet not found (naming the sheets there are), or a part or a sheet beyond
// the limits; std::bad_alloc when memory runs out.
std::string SheetAsText(std::string_view bytes, const TSheetOptions& options);

// The kind of workbook in bytes; nothing for an archive that is neither
// (or no archive). Throws nothing but std::bad_alloc.
std::optional<TWorkbookKind> WorkbookKind(std::string_view bytes);

}  // namespace gauss::workbook
