// gauss4's inputs by name, where a file may also be a workbook: an .xlsx or
// .ods file (told by its contents, not its name) is read as the text of one
// of its sheets (workbook/workbook_reader.h), every other input as it is.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "cli/driver.h"
#include "core/decimal_separator.h"

namespace gauss::cli {

class TWorkbookOpener : public batch::TFileOpener {
 public:
  // sheet: the sheet read of every workbook (none: the first); separator:
  // the one its number cells are shown with.
  TWorkbookOpener(std::optional<std::string> sheet, TDecimalSeparator separator)
      : sheet_(std::move(sheet)), separator_(std::move(separator)) {}

  // A regular file that begins as a zip archive is read whole and becomes
  // its sheet's tab-separated text; a workbook's fault is a TInputError on
  // the sheet's row. Standard input and pipes are read as text.
  std::unique_ptr<batch::TByteSource> Open(const std::string& input) override;

 private:
  std::optional<std::string> sheet_;
  TDecimalSeparator separator_;
};

}  // namespace gauss::cli
