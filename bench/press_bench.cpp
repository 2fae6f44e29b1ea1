// One whole press of "Řešit" in the core beside the same pipeline built from
// the usual parts: twenty std::from_chars, Eigen's LU solve and determinant,
// and twenty-five std::to_chars with 17 significant digits.
#include <Eigen/Dense>
#include <array>
#include <charconv>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/typical_systems.h"
#include "core/solve_run.h"

namespace gauss::bench {
namespace {

// The grids of the window, in memory: the input texts of one system and a
// string for every output cell, reused from press to press as the cells are.
class TMemoryView : public TSolveView {
 public:
  // Keeps only the address, so the texts must outlive the presses that read them. Must come before
  // RunSolve, since the cell readers follow input_, which starts as null.
  void Show(const TSystemTexts& input) { input_ = &input; }

  // The interface names the column first, the storage the row: MatrixCell(2, 0) is
  // (*input_)[0][2]. Index 4 of each row is the right side, here and in eliminated_.
  std::string_view MatrixCell(int column, int row) override { return (*input_)[row][column]; }
  std::string_view RightSideCell(int row) override { return (*input_)[row][4]; }
  void WriteEliminatedMatrixCell(int column, int row, std::string_view text) override {
    // Assigning to the string keeps its capacity, so once the cells have grown to their longest
    // text, further presses need no memory for them.
    eliminated_[row][column] = text;
  }
  void WriteEliminatedRightSideCell(int row, std::string_view text) override {
    eliminated_[row][4] = text;
  }
  void WriteSolutionCell(int row, std::string_view text) override { solution_[row] = text; }
  void WriteDeterminant(std::string_view text) override { determinant_ = text; }
  // The count is never reset, so it runs over all presses made with this view.
  void AnnounceStop() override { ++stops_; }

  int Stops() const { return stops_; }
  const std::string& Determinant() const { return determinant_; }

 private:
  const TSystemTexts* input_ = nullptr;
  std::array<std::array<std::string, 5>, 4> eliminated_;
  std::array<std::string, 4> solution_;
  std::string determinant_;
  int stops_ = 0;
};

// Where a press of Ternova ended, as the typical systems expect it.
TPressEnd EndOf(const TSolveResult& result) {
  // Stage is read only after a stop. Any stop outside the elimination counts as one at the last
  // pivot.
  if (result.Outcome == TStepOutcome::soCompleted) return TPressEnd::peCompleted;
  return result.Stage == TSolveStage::ssElimination ? TPressEnd::peEliminationStops
                                                    : TPressEnd::peLastPivotStops;
}

void BM_Press_Ours(benchmark::State& state) {
  const TDecimalSeparator kFullStop;
  const std::vector<TSystemTexts>& systems = AllSystemTexts();
  const std::vector<TExpectedPress>& expectations = TypicalExpectations();
  TMemoryView view;
  TLinearSystem system;
  std::int64_t expectedStops = 0;
  // An untimed pass over all systems. It proves that each press ends where expected, so that the
  // timing below measures the intended work, and it lets the strings of the view grow beforehand.
  for (std::size_t i = 0; i < systems.size(); ++i) {
    view.Show(systems[i]);
    TSolveResult result;
    RunSolve(system, TSolverVariant::svTernova, kFullStop, view, result);
    if (EndOf(result) != expectations[i].Ternova) {
      state.SkipWithError(
          ("typical system " + std::to_string(i + 1) + " did not end where it was made to end")
              .c_str());
      return;
    }
    // The comparison adds 1 for a system on which Ternova must stop and 0 for one it completes.
    expectedStops += expectations[i].Ternova != TPressEnd::peCompleted;
  }
  if (view.Stops() != expectedStops) {
    state.SkipWithError("Ternova did not announce each stop once");
    return;
  }

  TSolveResult result;
  for (auto _ : state) {
    for (const TSystemTexts& texts : systems) {
      view.Show(texts);
      RunSolve(system, TSolverVariant::svTernova, kFullStop, view, result);
      benchmark::DoNotOptimize(result);
      benchmark::DoNotOptimize(view.Determinant().data());
    }
  }
  // The view has also counted the untimed pass, hence the + 1: with 3 stops per pass and 100
  // iterations it must hold 303. This catches a stop announced twice or left out during the
  // timing.
  if (view.Stops() != expectedStops * (state.iterations() + 1)) {
    state.SkipWithError("Ternova did not announce each stop once");
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(systems.size()));
}
BENCHMARK(BM_Press_Ours);

// The output cells of the peer: 16 of the LU matrix, the 4 right sides, the
// 4 unknowns and the determinant.
struct TPeerCells {
  // 17 significant digits with sign, point and exponent take at most 24 characters, so 32 always
  // hold a number.
  std::array<std::array<char, 32>, 25> Text;
  // One past the last character of each text, needed because std::to_chars writes no terminating
  // zero. The pointers lead into Text of the same object, so a copy of the struct would still
  // point into the original.
  std::array<char*, 25> End;
};

void Write(TPeerCells& cells, int index, double value) {
  auto& text = cells.Text[static_cast<std::size_t>(index)];
  cells.End[static_cast<std::size_t>(index)] =
      std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::general, 17)
          .ptr;
}

void BM_Press_Peer(benchmark::State& state) {
  const std::vector<TSystemTexts>& systems = AllSystemTexts();
  TPeerCells cells;
  for (auto _ : state) {
    // Takes every system through the full pipeline, including those on which Ternova stops early.
    // Eigen's partial pivoting LU does not report a zero pivot; infinities or NaNs that follow
    // from one are written as text like any other value.
    for (const TSystemTexts& texts : systems) {
      Eigen::Matrix4d matrix;
      Eigen::Vector4d rightSide;
      for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
          const std::string& text = texts[i][j];
          std::from_chars(text.data(), text.data() + text.size(), matrix(i, j));
        }
        const std::string& text = texts[i][4];
        std::from_chars(text.data(), text.data() + text.size(), rightSide(i));
      }
      // The matrix has a fixed size, so Eigen keeps the factors inside the object and not on the
      // heap.
      const Eigen::PartialPivLU<Eigen::Matrix4d> lu = matrix.partialPivLu();
      // Runs through the cells in writing order: 0 to 15 for the LU matrix, 16 to 19 for the right
      // sides, 20 to 23 for the unknowns and 24 for the determinant, which is why the last Write
      // does not advance it.
      int cell = 0;
      for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
          Write(cells, cell++, lu.matrixLU()(i, j));
      // These are the values as read: lu.solve returns a new vector and leaves rightSide alone.
      for (int i = 0; i < 4; ++i)
        Write(cells, cell++, rightSide(i));
      const Eigen::Vector4d solution = lu.solve(rightSide);
      for (int i = 0; i < 4; ++i)
        Write(cells, cell++, solution(i));
      // Taken from the factors already at hand, as the product of the diagonal with the sign of
      // the permutation, so it costs no second factorisation.
      Write(cells, cell, lu.determinant());
      benchmark::DoNotOptimize(cells);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(systems.size()));
}
BENCHMARK(BM_Press_Peer);

}  // namespace
}  // namespace gauss::bench
