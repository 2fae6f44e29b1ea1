// The native peer of the browser engine's benchmark (bench/web/engine.mjs):
// the systems of a file in gauss4's input format (four lines of five
// tab-separated cells, empty lines between systems), each timed natively in
// three ways, as the engine's calls run them in WebAssembly:
//   run-solve  RunSolve alone, the window's press, into a view in memory;
//   solve      RunSystem and its gauss4 --json line (what solve() runs);
//   protocol   RunStudy with the steps and the exact reference, and its
//              gauss4 --steps --exact --json line (what protocol() runs).
// Each is timed over every system of the file, ROUNDS times; the fastest
// round (the one least disturbed by the machine's other work) is printed
// as nanoseconds per system, one "name value" line each,
// with a check sum of the bytes written so that nothing is optimised away.
//
//   web_engine_peer SYSTEMS.tsv ROUNDS [SEPARATOR]
#include <algorithm>
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "batch/report.h"
#include "batch/system_cells.h"
#include "batch/system_run.h"
#include "core/decimal_separator.h"
#include "core/solve_run.h"
#include "core/solver_variant.h"
#include "study/protocol_report.h"

namespace {

using gauss::batch::TSystemCells;

// The window's grids in memory, as the window's press fills them.
class TMemoryView : public gauss::TSolveView {
 public:
  explicit TMemoryView(const TSystemCells& input) : input_(input) {}
  std::string_view MatrixCell(int column, int row) override { return input_[row][column]; }
  std::string_view RightSideCell(int row) override { return input_[row][4]; }
  void WriteEliminatedMatrixCell(int column, int row, std::string_view text) override {
    eliminated_[row][column] = text;
  }
  void WriteEliminatedRightSideCell(int row, std::string_view text) override {
    eliminated_[row][4] = text;
  }
  void WriteSolutionCell(int row, std::string_view text) override { solution_[row] = text; }
  void WriteDeterminant(std::string_view text) override { determinant_ = text; }
  void AnnounceStop() override {}
  std::size_t Written() const { return determinant_.size() + solution_[0].size(); }

 private:
  const TSystemCells& input_;
  std::array<std::array<std::string, 5>, 4> eliminated_;
  std::array<std::string, 4> solution_;
  std::string determinant_;
};

std::vector<TSystemCells> ReadSystems(std::istream& in) {
  std::vector<TSystemCells> systems;
  TSystemCells cells;
  int row = 0;
  for (std::string line; std::getline(in, line);) {
    if (line.empty()) continue;
    std::size_t begin = 0;
    for (int column = 0; column < 5; ++column) {
      const std::size_t tab = line.find('\t', begin);
      cells[row][column] = line.substr(begin, tab == std::string::npos ? tab : tab - begin);
      begin = tab == std::string::npos ? line.size() : tab + 1;
    }
    if (++row == 4) {
      systems.push_back(cells);
      row = 0;
    }
  }
  return systems;
}

// The fastest of rounds runs of each over every system, in ns per system.
double Fastest(int rounds, std::size_t systems, const std::function<void()>& each) {
  std::vector<double> times;
  each();  // warm the caches and the allocator
  for (int i = 0; i < rounds; ++i) {
    const auto begin = std::chrono::steady_clock::now();
    each();
    const auto end = std::chrono::steady_clock::now();
    times.push_back(std::chrono::duration<double, std::nano>(end - begin).count() /
                    static_cast<double>(systems));
  }
  return *std::min_element(times.begin(), times.end());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: web_engine_peer SYSTEMS.tsv ROUNDS [SEPARATOR]\n";
    return 2;
  }
  std::ifstream file(argv[1], std::ios::binary);
  const std::vector<TSystemCells> systems = ReadSystems(file);
  const int rounds = std::max(1, std::stoi(argv[2]));
  const std::optional<gauss::TDecimalSeparator> separator =
      gauss::TDecimalSeparator::FromUtf8(argc > 3 ? argv[3] : ".");
  if (systems.empty() || !separator) {
    std::cerr << "web_engine_peer: no systems, or no separator\n";
    return 2;
  }
  const gauss::TSolverVariant variant = gauss::TSolverVariant::svKivoPro;
  std::size_t sum = 0;

  const double runSolve = Fastest(rounds, systems.size(), [&] {
    gauss::TLinearSystem system;
    for (const TSystemCells& cells : systems) {
      TMemoryView view(cells);
      gauss::TSolveResult result;
      try {
        gauss::RunSolve(system, variant, *separator, view, result);
      } catch (const std::exception&) {
        ++sum;  // the error box
      }
      sum += view.Written();
    }
  });
  const double solve = Fastest(rounds, systems.size(), [&] {
    for (const TSystemCells& cells : systems) {
      gauss::batch::TSystemReport report = gauss::batch::RunSystem(cells, variant, *separator);
      report.Number = 1;
      std::string out;
      gauss::batch::AppendJsonReport(out, report, "<stdin>", 1);
      sum += out.size();
    }
  });
  const double protocol = Fastest(rounds, systems.size(), [&] {
    for (const TSystemCells& cells : systems) {
      gauss::batch::TStudyReport report =
          gauss::batch::RunStudy(cells, variant, *separator, {.Steps = true, .Exact = true});
      report.Number = 1;
      std::string out;
      gauss::batch::AppendJsonReport(out, report, "<stdin>", 1);
      sum += out.size();
    }
  });
  std::cout << "systems " << systems.size() << "\nrun-solve " << runSolve << "\nsolve " << solve
            << "\nprotocol " << protocol << "\nchecksum " << sum << '\n';
  return 0;
}
