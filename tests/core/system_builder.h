// Small helpers to write a linear system as rows of four coefficients and a
// right-hand side, and to compare stored values bit for bit.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <string>

#include "core/linear_system.h"
#include "core/solver.h"

namespace gauss {

inline void PrintTo(TStepOutcome outcome, std::ostream* out) {
  *out << (outcome == TStepOutcome::soCompleted ? "soCompleted" : "soStopped");
}
inline void PrintTo(TSolverVariant variant, std::ostream* out) {
  *out << (variant == TSolverVariant::svKivoPro ? "svKivoPro" : "svTernova");
}

}  // namespace gauss

namespace gauss::testing {

using TRow = std::array<double, 5>;

inline TLinearSystem MakeSystem(const std::array<TRow, 4>& rows) {
  TLinearSystem system;
  for (int i = 1; i <= 4; ++i) {
    for (int j = 1; j <= 4; ++j)
      system.Matrix(i, j) = rows[i - 1][j - 1];
    system.RightSide[i] = rows[i - 1][4];
  }
  return system;
}

inline std::array<TRow, 4> RowsOf(const TLinearSystem& system) {
  std::array<TRow, 4> rows{};
  for (int i = 1; i <= 4; ++i) {
    for (int j = 1; j <= 4; ++j)
      rows[i - 1][j - 1] = system.Matrix(i, j);
    rows[i - 1][4] = system.RightSide[i];
  }
  return rows;
}

inline std::array<double, 4> SolutionOf(const TLinearSystem& system) {
  return {system.Solution[1], system.Solution[2], system.Solution[3], system.Solution[4]};
}

inline std::uint64_t Bits(double value) {
  return std::bit_cast<std::uint64_t>(value);
}

}  // namespace gauss::testing
