// Fuzz target for the study protocol's writers: one system run with the
// steps, the exact reference and its cells kept, written as the HTML page,
// as the text report and as JSON. The first byte picks the separator and the
// variant; the input's name runs to the first NUL, the twenty cells follow,
// separated by TAB (missing ones are "0"). The page must be made of its own
// elements only and hide nothing; the text report must show nothing raw that
// could steer a terminal; the JSON must parse and hold the cells' texts, the
// window's numbers and the exact texts as they are.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "batch/report.h"
#include "batch/system_run.h"
#include "page_check.h"
#include "study/html_protocol.h"
#include "study/protocol_report.h"

namespace {

// Separators that gauss4 takes, markup characters among them.
const char* const kSeparators[] = {".", ",", "\u066B", "<", "&", "\"", "'", ">"};

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "%s\n", what.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const gauss::TDecimalSeparator separator =
      *gauss::TDecimalSeparator::FromUtf8(kSeparators[data[0] % std::size(kSeparators)]);
  const gauss::TSolverVariant variant =
      data[0] & 0x80 ? gauss::TSolverVariant::svTernova : gauss::TSolverVariant::svKivoPro;
  std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::size_t nul = rest.find('\0');
  const std::string_view name = nul == std::string_view::npos ? "fuzz.tsv" : rest.substr(0, nul);
  if (nul != std::string_view::npos) rest.remove_prefix(nul + 1);

  gauss::batch::TSystemCells cells;
  for (auto& row : cells) {
    for (std::string& cell : row) {
      const std::size_t tab = rest.find('\t');
      if (rest.empty()) {
        cell = "0";
        continue;
      }
      cell = rest.substr(0, tab);
      rest.remove_prefix(tab == std::string_view::npos ? rest.size() : tab + 1);
    }
  }

  gauss::batch::TStudyReport report = gauss::batch::RunStudy(
      cells, variant, separator, {.Steps = true, .Exact = true, .Input = true});
  report.Number = 1;
  std::string page;
  gauss::batch::AppendHtmlBegin(page, variant, separator);
  gauss::batch::AppendHtmlSystem(page, report, name, 1);
  gauss::batch::AppendHtmlEnd(page, name);
  if (const std::string fault = gauss::fuzz::PageFault(page); !fault.empty())
    Fail("page: " + fault);

  std::string text;
  gauss::batch::AppendTextReport(text, report, name, 1);
  if (const std::string fault = gauss::fuzz::ShownTextFault(text); !fault.empty())
    Fail("text report: " + fault);

  // The reader hands on cells of UTF-8 only, which the JSON keeps as they
  // are; other bytes are the JSON writer's own test's.
  for (const auto& row : cells)
    for (const std::string& cell : row)
      if (gauss::FindInvalidUtf8(cell)) return 0;
  std::string json;
  gauss::batch::AppendJsonReport(json, report, "fuzz", 1);
  nlohmann::json object;
  try {
    object = nlohmann::json::parse(json);
  } catch (const nlohmann::json::exception& e) {
    Fail(std::string("the JSON does not parse: ") + e.what());
  }
  if (report.Solution) {
    for (std::size_t i = 0; i < 4; ++i)
      if (object["solution"][i] != (*report.Solution)[i].View()) Fail("a solution text changed");
  }
  if (report.Exact && !report.Exact->Refusal) {
    if (object["exact"]["determinant"] != report.Exact->Determinant)
      Fail("the exact determinant changed");
    if (report.Exact->Solution)
      for (std::size_t i = 0; i < 4; ++i)
        if (object["exact"]["solution"][i] != (*report.Exact->Solution)[i])
          Fail("an exact text changed");
  }
  if (report.Exact && report.Exact->Refusal && object["exact"]["refused"] != *report.Exact->Refusal)
    Fail("the refusal changed");
  return 0;
}
