// Fuzz target for gauss4 check: the work-file reader, the checker and its
// three reports. The first byte picks the decimal separator, the rest is the
// work file. The reader must refuse what it refuses with TInputError alone;
// a work it reads must hold the system first and cells of UTF-8 only; the
// checker must judge it without a crash; the JSON report must parse, the
// text report must show nothing raw that could steer a terminal, and the
// page must be made of its own elements only.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "classroom/work_check.h"
#include "classroom/work_report.h"
#include "page_check.h"

namespace {

const char* const kSeparators[] = {".", ",", "\u066B", "<"};

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "%s\n", what.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const gauss::TDecimalSeparator separator =
      *gauss::TDecimalSeparator::FromUtf8(kSeparators[data[0] % std::size(kSeparators)]);
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);

  gauss::batch::TWork work;
  try {
    work = gauss::batch::ReadWork(text, "w\u202Eork\x1B.tsv", separator);
  } catch (const gauss::batch::TInputError&) {
    return 0;
  }
  if (work.Matrices.empty()) Fail("a work without its system");
  for (const auto& block : work.Matrices)
    for (const auto& row : block.Cells)
      for (const auto& cell : row)
        if (gauss::FindInvalidUtf8(cell.Text) || cell.Text.find('\n') != std::string::npos)
          Fail("a cell that is not one line of UTF-8");

  const gauss::batch::TWorkReport report = gauss::batch::CheckWork(work, separator);
  std::ostringstream textOut, jsonOut, htmlOut;
  gauss::batch::WriteWorkText(textOut, report);
  gauss::batch::WriteWorkJson(jsonOut, report);
  gauss::batch::WriteWorkHtml(htmlOut, work, report);
  if (const std::string fault = gauss::fuzz::ShownTextFault(textOut.str()); !fault.empty())
    Fail("text report: " + fault);
  if (!nlohmann::json::accept(jsonOut.str())) Fail("the JSON report does not parse");
  if (const std::string fault = gauss::fuzz::PageFault(htmlOut.str()); !fault.empty())
    Fail("page: " + fault);
  return 0;
}
