// Number text beside std::from_chars and std::to_chars on the same inputs:
// ParseNumber (with the store into a double, as a cell is read) over the cell
// texts of each kind, and FormatNumber over the results of the typical
// systems.
#include <charconv>
#include <string>
#include <system_error>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/typical_systems.h"
#include "core/extended.h"
#include "core/number_text.h"

namespace gauss::bench {
namespace {

// Times the reading and the writing of number text against the standard library. Both readers walk
// the same list of texts of one kind and both sides of the writing walk the same list of results,
// so each pair differs only in the conversion. Lists are fetched before the timed loop, each
// converted value is kept alive by DoNotOptimize, and the item count turns time per pass into
// numbers per second.
void BM_ParseNumber(benchmark::State& state, TTextKind kind) {
  const std::vector<std::string>& texts = TypicalCellTexts(kind);
  const TDecimalSeparator separator;
  for (auto _ : state) {
    for (const std::string& text : texts) {
      double value;
      StoreDouble(value, ParseNumber(text, separator));
      benchmark::DoNotOptimize(value);
    }
  }
  // One iteration reads the whole list, so 100 iterations over 20 texts count as 2000 items. The
  // cast keeps the product signed, as size() is unsigned.
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(texts.size()));
}

void BM_FromChars(benchmark::State& state, TTextKind kind) {
  const std::vector<std::string>& texts = TypicalCellTexts(kind);
  // An untimed check that std::from_chars reads each text to its end. The end pointer matters as
  // much as the error: "1,5" gives 1 and no error, but stops at the comma, and such a short read
  // would flatter the timing.
  for (const std::string& text : texts) {
    double value;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
      // SkipWithError marks the run as failed but does not leave the function, hence the return.
      state.SkipWithError(("std::from_chars does not read \"" + text + "\"").c_str());
      return;
    }
  }
  for (auto _ : state) {
    for (const std::string& text : texts) {
      double value;
      // The result needs no test here, as the loop above has read the same texts in full.
      std::from_chars(text.data(), text.data() + text.size(), value);
      benchmark::DoNotOptimize(value);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(texts.size()));
}

BENCHMARK_CAPTURE(BM_ParseNumber, ShortIntegers, TTextKind::tkShortIntegers);
BENCHMARK_CAPTURE(BM_FromChars, ShortIntegers, TTextKind::tkShortIntegers);
BENCHMARK_CAPTURE(BM_ParseNumber, Decimals, TTextKind::tkDecimals);
BENCHMARK_CAPTURE(BM_FromChars, Decimals, TTextKind::tkDecimals);
BENCHMARK_CAPTURE(BM_ParseNumber, Exponents, TTextKind::tkExponents);
BENCHMARK_CAPTURE(BM_FromChars, Exponents, TTextKind::tkExponents);
BENCHMARK_CAPTURE(BM_ParseNumber, LongDigits, TTextKind::tkLongDigits);
BENCHMARK_CAPTURE(BM_FromChars, LongDigits, TTextKind::tkLongDigits);

void BM_FormatNumber(benchmark::State& state) {
  const std::vector<double>& values = TypicalResults();
  const TDecimalSeparator separator;
  for (auto _ : state) {
    for (const double value : values) {
      // The string is built and destroyed inside the timed loop, so that cost counts here, while
      // the std::to_chars benchmarks write into a stack buffer.
      const std::string text = FormatNumber(value, separator);
      benchmark::DoNotOptimize(text.data());
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(values.size()));
}
BENCHMARK(BM_FormatNumber);

void BM_ToCharsShortest(benchmark::State& state) {
  const std::vector<double>& values = TypicalResults();
  for (auto _ : state) {
    for (const double value : values) {
      // The longest shortest form of a double has 24 characters, as in "-2.2250738585072014e-308",
      // so 32 always suffice.
      char buffer[32];
      const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
      benchmark::DoNotOptimize(buffer);
      benchmark::DoNotOptimize(result.ptr);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(values.size()));
}
BENCHMARK(BM_ToCharsShortest);

void BM_ToCharsPrecision17(benchmark::State& state) {
  const std::vector<double>& values = TypicalResults();
  for (auto _ : state) {
    for (const double value : values) {
      char buffer[32];
      // 17 significant digits bring any double back exactly, but are often more than it needs: 0.1
      // comes out as 0.10000000000000001 here and as 0.1 in the shortest form.
      const auto result =
          std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 17);
      benchmark::DoNotOptimize(buffer);
      benchmark::DoNotOptimize(result.ptr);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(values.size()));
}
BENCHMARK(BM_ToCharsPrecision17);

}  // namespace
}  // namespace gauss::bench
