// The cost of the two arithmetic backends side by side: one solve (Eliminate,
// BackSubstitute, Determinant), one cell text read, one extended operation.
// This file is compiled once per backend, against that backend's twin of the
// core, and each copy registers its benchmarks under its backend's name
// ("Solve/native", "Solve/mpfr"), so one run shows both.
#include <array>
#include <string>
#include <string_view>

#include <benchmark/benchmark.h>

#include "core/default_system.h"
#include "core/linear_system.h"
#include "core/number_text.h"
#include "core/solver.h"

namespace {

using gauss::TExtended;
using gauss::TLinearSystem;

// The built-in example (no exchange), one with rounding residues and a
// partial exchange, and one with an exchange in every column.
std::array<TLinearSystem, 3> Systems() {
  std::array<TLinearSystem, 3> systems;
  gauss::LoadDefaultSystem(systems[0]);
  constexpr double kRows[2][4][5] = {
      {{3, 3, 1, 2, 20}, {1, 1, 2, 1, 13}, {0, 1, 1, 1, 9}, {1, 0, 0, 1, 5}},
      {{0, 1, 1, 1, 9}, {0, 2, 1, 0, 7}, {2, 1, 0, 1, 8}, {5, 0, 1, 1, 12}},
  };
  for (int s = 0; s < 2; ++s) {
    for (int i = 1; i <= 4; ++i) {
      for (int j = 1; j <= 4; ++j)
        systems[static_cast<std::size_t>(s) + 1].Matrix(i, j) = kRows[s][i - 1][j - 1];
      systems[static_cast<std::size_t>(s) + 1].RightSide[i] = kRows[s][i - 1][4];
    }
  }
  return systems;
}

void Solve(benchmark::State& state) {
  const TLinearSystem input = Systems()[static_cast<std::size_t>(state.range(0))];
  for (auto _ : state) {
    TLinearSystem system = input;
    const gauss::TEliminationResult result = gauss::Eliminate(system);
    gauss::BackSubstitute(system, gauss::TSolverVariant::svKivoPro);
    benchmark::DoNotOptimize(gauss::Determinant(system, result.ExchangeSign));
    benchmark::DoNotOptimize(system);
  }
}

void ReadNumber(benchmark::State& state) {
  static constexpr std::string_view kTexts[] = {"125", "-0.666666666666667", "529.017128e-18",
                                                "1.7976931348623157E308", "4.9e-324"};
  const std::string_view text = kTexts[state.range(0)];
  const gauss::TDecimalSeparator separator;
  for (auto _ : state) {
    double stored = 0;
    gauss::StoreDouble(stored, gauss::ParseNumber(text, separator));
    benchmark::DoNotOptimize(stored);
  }
  state.SetLabel(std::string(text));
}

// One update of the elimination, b - m x c, stored: two rounded operations.
void Update(benchmark::State& state) {
  double b = 1.0 / 3, m = 2.0 / 7, c = 5.0 / 9;
  for (auto _ : state) {
    benchmark::DoNotOptimize(b);
    benchmark::DoNotOptimize(m);
    benchmark::DoNotOptimize(c);
    double result;
    gauss::StoreDouble(result, TExtended(b) - TExtended(m) * TExtended(c));
    benchmark::DoNotOptimize(result);
  }
}

const bool kRegistered = [] {
  const std::string backend = gauss::kExtendedBackend;
  benchmark::RegisterBenchmark(("Solve/" + backend).c_str(), Solve)->DenseRange(0, 2);
  benchmark::RegisterBenchmark(("ReadNumber/" + backend).c_str(), ReadNumber)->DenseRange(0, 4);
  benchmark::RegisterBenchmark(("Update/" + backend).c_str(), Update);
  return true;
}();

}  // namespace
