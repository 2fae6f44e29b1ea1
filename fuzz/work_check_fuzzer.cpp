// Fuzz target for gauss4 check: the work-file reader, the checker and its
// three reports. The first byte picks the decimal separator, the rest is the
// work file. The reader must refuse what it refuses with TInputError alone;
// a work it reads must hold the system first and cells of UTF-8 only; the
// checker must judge it without a crash; the JSON report must parse, the
// text report must show nothing raw that could steer a terminal, and the
// page must be made of its own elements only; so must the class table made of
// this one work (or of its reader's message) as text, CSV and page.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "classroom/work_check.h"
#include "classroom/work_class.h"
#include "classroom/work_report.h"
#include "page_check.h"

namespace {

const char* const kSeparators[] = {".", ",", "\u066B", "<"};

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "%s\n", what.c_str());
  std::abort();
}

// The rows of a CSV text as RFC 4180 reads them: lines ended by CR LF, cells
// between delimiters, a quoted cell's doubled quote one quote.
std::vector<std::vector<std::string>> CsvRows(std::string_view text, char delimiter) {
  std::vector<std::vector<std::string>> rows;
  std::vector<std::string> row;
  std::string cell;
  bool quoted = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      if (c != '"') {
        cell += c;
      } else if (i + 1 < text.size() && text[i + 1] == '"') {
        cell += '"';
        ++i;
      } else {
        quoted = false;
      }
    } else if (c == '"' && cell.empty()) {
      quoted = true;
    } else if (c == delimiter) {
      row.push_back(std::move(cell));
      cell.clear();
    } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      row.push_back(std::move(cell));
      cell.clear();
      rows.push_back(std::move(row));
      row.clear();
      ++i;
    } else {
      cell += c;
    }
  }
  if (quoted || !cell.empty() || !row.empty()) Fail("class CSV: a last line without its end");
  return rows;
}

// The class table of entries as text, CSV and the page with the reports:
// the text shows nothing raw, the CSV reads back as a line of titles and a
// line of 10 cells per work with its file's name as it is,
// and the page is made of its own elements only.
void CheckClass(const std::vector<gauss::batch::TClassEntry>& entries,
                const gauss::TDecimalSeparator& separator) {
  std::ostringstream textOut, csvOut, htmlOut;
  gauss::batch::WriteClassText(textOut, entries);
  gauss::batch::WriteClassCsv(csvOut, entries, separator);
  gauss::batch::WriteClassHtml(htmlOut, entries, true);
  if (const std::string fault = gauss::fuzz::ShownTextFault(textOut.str()); !fault.empty())
    Fail("class table: " + fault);
  const std::string csv = csvOut.str();
  if (!csv.starts_with("\xEF\xBB\xBF")) Fail("class CSV without its byte-order mark");
  const char delimiter = separator.Utf8() == "," ? ';' : ',';
  const std::vector<std::vector<std::string>> rows = CsvRows(csv.substr(3), delimiter);
  if (rows.size() != entries.size() + 1) Fail("class CSV: not a line per work after the titles");
  for (std::size_t r = 0; r < rows.size(); ++r) {
    if (rows[r].size() != 10) Fail("class CSV: a line without its 10 cells");
    if (r > 0 && rows[r][2] != entries[r - 1].Name) Fail("class CSV: the file's name changed");
  }
  if (const std::string fault = gauss::fuzz::PageFault(htmlOut.str()); !fault.empty())
    Fail("class page: " + fault);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const gauss::TDecimalSeparator separator =
      *gauss::TDecimalSeparator::FromUtf8(kSeparators[data[0] % std::size(kSeparators)]);
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);

  const std::string name = "w\u202Eork\x1B.tsv";
  gauss::batch::TWork work;
  try {
    work = gauss::batch::ReadWork(text, name, separator);
  } catch (const gauss::batch::TInputError& e) {
    // A class with this file unread: its message in each of the tables.
    gauss::batch::TClassEntry entry;
    entry.Name = name;
    entry.Problem = e.what();
    CheckClass({entry}, separator);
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

  gauss::batch::TClassEntry entry;
  entry.Name = name;
  entry.Work = work;
  entry.Report = report;
  CheckClass({entry}, separator);
  return 0;
}
