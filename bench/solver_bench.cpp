// The three solver operations beside Eigen's partial-pivoting LU and
// LAPACK's dgesv on the same systems. Each iteration solves every typical
// system once, from a fresh copy, as a press of "Řešit" does.
#include <Eigen/Dense>
#include <array>
#include <lapacke.h>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/allocation_counter.h"
#include "bench/typical_systems.h"
#include "core/solver.h"

namespace gauss::bench {
namespace {

// Times one factorisation, solution and determinant per system in three implementations. The
// systems for Eigen and LAPACK are converted to their own layouts before the clock starts. The
// solver of this program first goes through an untimed pass, where Solve reports how each system
// ended and this is held against the expectations; readings of the allocation counter enclose both
// that pass's solves and the timed loop. The other two run without such checks.
struct TSolveOutput {
  TPressEnd End;
  double ExchangeSign;
  double Determinant;
};

// The order is fixed: Eliminate reduces the system in place, BackSubstitute works on what it left,
// and Determinant needs the exchange sign Eliminate returned. After a stop the determinant is a
// mere 0, so End must be read first; the exchange sign is passed on in every case, so that it can
// be checked for stopped systems too.
TSolveOutput Solve(TLinearSystem& system, TSolverVariant variant) {
  const TEliminationResult elimination = Eliminate(system);
  if (elimination.Outcome == TStepOutcome::soStopped) {
    return {TPressEnd::peEliminationStops, elimination.ExchangeSign, 0};
  }
  if (BackSubstitute(system, variant) == TStepOutcome::soStopped) {
    return {TPressEnd::peLastPivotStops, elimination.ExchangeSign, 0};
  }
  return {TPressEnd::peCompleted, elimination.ExchangeSign,
          Determinant(system, elimination.ExchangeSign)};
}

// The operations must not allocate: one press must not touch the heap between
// reading the cells and writing the results. Checked on every system in both
// programs before the timing, with where each press ends and the exchange
// sign of the systems made to exchange rows, and over the whole timed loop
// after it.
void BM_Solver_Ours(benchmark::State& state) {
  const std::vector<TLinearSystem>& systems = TypicalSystems();
  const std::vector<TExpectedPress>& expectations = TypicalExpectations();
  // Has to come first: if the counting functions were not in use, the counter would stand still
  // and the comparisons below would pass without proving anything.
  if (!AllocationCounterWorks()) {
    state.SkipWithError("the counting allocation functions are not in use");
    return;
  }
  for (std::size_t i = 0; i < systems.size(); ++i) {
    for (const TSolverVariant variant : {TSolverVariant::svKivoPro, TSolverVariant::svTernova}) {
      TLinearSystem system = systems[i];
      // Read after the copy is made, so only the three operations are measured. The messages below
      // allocate, but only after the comparison.
      const std::uint64_t before = AllocationCount();
      const TSolveOutput output = Solve(system, variant);
      if (AllocationCount() != before) {
        state.SkipWithError("Eliminate, BackSubstitute or Determinant allocated memory");
        return;
      }
      const TExpectedPress& expected = expectations[i];
      const TPressEnd end =
          variant == TSolverVariant::svKivoPro ? expected.KivoPro : expected.Ternova;
      if (output.End != end) {
        state.SkipWithError(
            ("typical system " + std::to_string(i + 1) + " did not end where it was made to end")
                .c_str());
        return;
      }
      // The expected sign is optional; a system without one is not checked for it.
      if (expected.ExchangeSign && output.ExchangeSign != *expected.ExchangeSign) {
        state.SkipWithError(
            ("typical system " + std::to_string(i + 1) + " gave the wrong exchange sign").c_str());
        return;
      }
    }
  }

  // A fresh reading for the timed loop. The counter covers the whole program, so whatever
  // allocates before the second reading makes the run fail.
  const std::uint64_t before = AllocationCount();
  for (auto _ : state) {
    for (const TLinearSystem& original : systems) {
      // The solver overwrites its system, so each solve needs a copy. It lies between the two
      // readings and so must not allocate either.
      TLinearSystem system = original;
      // Only this variant is timed, though both were checked above. Systems on which it stops
      // early are part of the figure.
      const TSolveOutput output = Solve(system, TSolverVariant::svKivoPro);
      benchmark::DoNotOptimize(system);
      benchmark::DoNotOptimize(output);
    }
  }
  if (AllocationCount() != before) {
    state.SkipWithError("memory was allocated while the solver was timed");
    return;
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(systems.size()));
}
BENCHMARK(BM_Solver_Ours);

// Eigen's fixed-size matrices may need stricter alignment than plain doubles; from C++17 on,
// std::vector allocates its elements accordingly.
struct TEigenSystem {
  Eigen::Matrix4d Matrix;
  Eigen::Vector4d RightSide;
};

std::vector<TEigenSystem> EigenSystems() {
  std::vector<TEigenSystem> out;
  for (const TLinearSystem& system : TypicalSystems()) {
    // The reference holds only until the next emplace_back, which may move the elements, so it is
    // used within this turn alone.
    TEigenSystem& e = out.emplace_back();
    for (int i = 1; i <= 4; ++i) {
      // TLinearSystem counts rows and columns from 1, Eigen from 0.
      for (int j = 1; j <= 4; ++j)
        e.Matrix(i - 1, j - 1) = system.Matrix(i, j);
      e.RightSide(i - 1) = system.RightSide[i];
    }
  }
  return out;
}

void BM_Solver_Eigen(benchmark::State& state) {
  const std::vector<TEigenSystem> systems = EigenSystems();
  for (auto _ : state) {
    for (const TEigenSystem& system : systems) {
      // The factors go into a new object and the input stays as it is, so no copy is made first,
      // unlike in the other two benchmarks.
      const Eigen::PartialPivLU<Eigen::Matrix4d> lu = system.Matrix.partialPivLu();
      const Eigen::Vector4d solution = lu.solve(system.RightSide);
      const double determinant = lu.determinant();
      benchmark::DoNotOptimize(lu);
      benchmark::DoNotOptimize(solution);
      benchmark::DoNotOptimize(determinant);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(systems.size()));
}
BENCHMARK(BM_Solver_Eigen);

// Column-major, as LAPACK keeps a matrix.
struct TLapackSystem {
  std::array<double, 16> Matrix;
  std::array<double, 4> RightSide;
};

void BM_Solver_Lapacke(benchmark::State& state) {
  std::vector<TLapackSystem> systems;
  for (const TLinearSystem& system : TypicalSystems()) {
    TLapackSystem& l = systems.emplace_back();
    for (int i = 1; i <= 4; ++i) {
      // Whole columns follow one another: row 2, column 3 goes to index (3 - 1) * 4 + (2 - 1) = 9.
      for (int j = 1; j <= 4; ++j)
        l.Matrix[static_cast<std::size_t>((j - 1) * 4 + (i - 1))] = system.Matrix(i, j);
      l.RightSide[static_cast<std::size_t>(i - 1)] = system.RightSide[i];
    }
  }
  for (auto _ : state) {
    for (const TLapackSystem& original : systems) {
      // dgesv overwrites the matrix with its factors and the right side with the solution, so the
      // original is kept for the next iteration.
      TLapackSystem system = original;
      std::array<lapack_int, 4> pivots;
      // One right side, and 4 as the leading dimension of both arrays. A positive info means an
      // exactly zero pivot: the factors are complete then, but no solution is computed.
      const lapack_int info = LAPACKE_dgesv(LAPACK_COL_MAJOR, 4, 1, system.Matrix.data(), 4,
                                            pivots.data(), system.RightSide.data(), 4);
      double determinant = 1.0;
      // The diagonal of U lies at indices 0, 5, 10 and 15. Pivots count from 1, and an entry other
      // than its own row number means one exchange, which flips the sign: {2, 2, 4, 4} holds two
      // exchanges, so the sign ends as plus.
      for (int i = 0; i < 4; ++i) {
        determinant *= system.Matrix[static_cast<std::size_t>(i * 4 + i)];
        if (pivots[static_cast<std::size_t>(i)] != i + 1) determinant = -determinant;
      }
      benchmark::DoNotOptimize(info);
      benchmark::DoNotOptimize(system);
      benchmark::DoNotOptimize(determinant);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(systems.size()));
}
BENCHMARK(BM_Solver_Lapacke);

}  // namespace
}  // namespace gauss::bench
