/*
 * Streams rows of cells into a one-sheet .xlsx file through libxlsxwriter's C interface, turning
 * its error codes into TXlsxError. The constructor opens the workbook, Layout sets up the sheet,
 * Row appends at a running row index, and Close has the library assemble the file. These share one
 * TState, whose Workbook pointer is non-null just while the workbook is still to be closed; the
 * destructor relies on that to discard an unfinished file.
 */
#include "workbook/xlsx_writer.h"

#include <cstdio>
#include <xlsxwriter.h>

namespace gauss::workbook {

struct TXlsxSheetWriter::TState {
  std::string Path;
  lxw_workbook* Workbook = nullptr;
  lxw_worksheet* Sheet = nullptr;
  lxw_format* Bold = nullptr;
  // Zero-based index of the row to write next; 0 also marks the header.
  lxw_row_t NextRow = 0;
};

namespace {

[[noreturn]] void Fail(const std::string& path, lxw_error error) {
  throw TXlsxError(path + ": " + lxw_strerror(error));
}

}  // namespace

TXlsxSheetWriter::TXlsxSheetWriter(const std::string& path, const std::string& sheetName)
    : state_(std::make_unique<TState>()) {
  state_->Path = path;
  lxw_workbook_options options{};
  options.constant_memory = LXW_TRUE;
  options.use_zip64 = LXW_TRUE;
  state_->Workbook = workbook_new_opt(path.c_str(), &options);
  if (state_->Workbook == nullptr) throw TXlsxError(path + ": the workbook cannot be made");
  state_->Sheet = workbook_add_worksheet(state_->Workbook, sheetName.c_str());
  // The destructor does not run when a constructor throws, so the workbook is closed and its file
  // removed here.
  if (state_->Sheet == nullptr) {
    workbook_close(state_->Workbook);
    std::remove(path.c_str());
    state_->Workbook = nullptr;
    throw TXlsxError(path + ": the sheet cannot be made");
  }
  state_->Bold = workbook_add_format(state_->Workbook);
  format_set_bold(state_->Bold);
}

TXlsxSheetWriter::~TXlsxSheetWriter() {
  if (state_->Workbook != nullptr) {
    // Not closed: the run failed before its end; no half a workbook is left.
    workbook_close(state_->Workbook);
    std::remove(state_->Path.c_str());
  }
}

void TXlsxSheetWriter::Layout(const std::vector<double>& widths) {
  for (std::size_t i = 0; i < widths.size() && i < LXW_COL_MAX; ++i) {
    const auto column = static_cast<lxw_col_t>(i);
    worksheet_set_column(state_->Sheet, column, column, widths[i], nullptr);
  }
  worksheet_freeze_panes(state_->Sheet, 1, 0);
  // Printed, every column on the width of a landscape page.
  worksheet_set_landscape(state_->Sheet);
  // One page wide; 0 leaves the number of pages down open.
  worksheet_fit_to_pages(state_->Sheet, 1, 0);
}

void TXlsxSheetWriter::Row(const std::vector<TSheetCell>& cells) {
  // Indices run from 0, so 1048575 is the last row accepted.
  if (state_->NextRow >= LXW_ROW_MAX)
    throw TXlsxError(state_->Path + ": more rows than a sheet holds");
  if (cells.size() > LXW_COL_MAX)
    throw TXlsxError(state_->Path + ": more columns than a sheet holds");
  lxw_format* format = state_->NextRow == 0 ? state_->Bold : nullptr;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const TSheetCell& cell = cells[i];
    const auto column = static_cast<lxw_col_t>(i);
    lxw_error error = LXW_NO_ERROR;
    if (cell.Number) {
      error = worksheet_write_number(state_->Sheet, state_->NextRow, column, cell.Value, format);
    } else if (!cell.Text.empty()) {
      error =
          worksheet_write_string(state_->Sheet, state_->NextRow, column, cell.Text.c_str(), format);
    }
    if (error != LXW_NO_ERROR) Fail(state_->Path, error);
  }
  // Reached only when every cell was written; a throw above leaves the index unchanged.
  ++state_->NextRow;
}

void TXlsxSheetWriter::Close() {
  lxw_workbook* workbook = state_->Workbook;
  // Cleared before closing, because workbook_close frees the workbook even when it fails;
  // otherwise the destructor would close it again.
  state_->Workbook = nullptr;
  const lxw_error error = workbook_close(workbook);
  if (error != LXW_NO_ERROR) {
    std::remove(state_->Path.c_str());
    Fail(state_->Path, error);
  }
}

}  // namespace gauss::workbook
