// Fuzz target for the batch tool's input reader, and for what it hands on.
//
// The first byte picks how many bytes each read returns (1 to 256), so that
// every way a pipe can cut the input is tried; the rest is the input, read as
// TSV, as CSV and with the format detected. The reader must give the same
// systems and the same fault whether the input arrives whole or in pieces,
// every cell it returns must be UTF-8 without a line end (and without a TAB
// in TSV), and each system must run and be reported in both forms.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "batch/report.h"
#include "batch/system_reader.h"
#include "batch/system_run.h"
#include "core/utf8.h"

namespace {

struct TReading {
  std::vector<gauss::batch::TSystemCells> Systems;
  std::string Fault;  // empty when the input was read to its end
};

TReading ReadAll(std::string_view input, std::size_t chunk, gauss::batch::TReaderOptions options) {
  gauss::batch::TStringSource source(input, chunk);
  gauss::batch::TSystemReader reader(source, "fuzz", options);
  TReading reading;
  gauss::batch::TSystemCells cells;
  try {
    while (reader.Next(cells))
      reading.Systems.push_back(cells);
  } catch (const gauss::batch::TInputError& error) {
    reading.Fault = error.what();
    if (reader.Next(cells)) std::abort();  // nothing more after a fault
  }
  return reading;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t chunk = static_cast<std::size_t>(data[0]) + 1;
  const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);

  using gauss::batch::TInputFormat;
  std::vector<gauss::batch::TSystemCells> systems;
  for (const TInputFormat format :
       {TInputFormat::ifTsv, TInputFormat::ifCsv, TInputFormat::ifAuto}) {
    const TReading whole = ReadAll(input, 65536, {format, {}});
    const TReading pieces = ReadAll(input, chunk, {format, {}});
    if (whole.Fault != pieces.Fault || whole.Systems != pieces.Systems) std::abort();
    const char* const forbidden = format == TInputFormat::ifTsv ? "\t\n" : "\n";
    for (const gauss::batch::TSystemCells& system : whole.Systems) {
      for (const auto& row : system) {
        for (const std::string& cell : row) {
          if (gauss::FindInvalidUtf8(cell)) std::abort();
          if (cell.find_first_of(forbidden) != std::string::npos) std::abort();
        }
      }
    }
    systems.insert(systems.end(), whole.Systems.begin(), whole.Systems.end());
  }

  long long number = 0;
  for (const gauss::batch::TSystemCells& system : systems) {
    for (const gauss::TSolverVariant variant :
         {gauss::TSolverVariant::svKivoPro, gauss::TSolverVariant::svTernova}) {
      gauss::batch::TSystemReport report =
          gauss::batch::RunSystem(system, variant, gauss::TDecimalSeparator());
      report.Number = ++number;
      std::string out;
      gauss::batch::AppendJsonReport(out, report, "fuzz", 1);
      gauss::batch::AppendTextReport(out, report, "fuzz", 1);
    }
  }
  return 0;
}
