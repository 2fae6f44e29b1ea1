// The one piece of data the program works on: four linear equations in four
// unknowns together with their solution, and the variant that tells the two
// programs apart.
#pragma once

#include <array>
#include <cassert>
#include <cstddef>

namespace gauss {

// Four doubles numbered from 1, as unknowns and right-hand sides are everywhere
// in this program.
class TVector4 {
 public:
  double& operator[](int i) {
    assert(i >= 1 && i <= 4);
    return values_[static_cast<std::size_t>(i - 1)];
  }
  double operator[](int i) const {
    assert(i >= 1 && i <= 4);
    return values_[static_cast<std::size_t>(i - 1)];
  }

 private:
  std::array<double, 4> values_{};
};

// A 4 x 4 matrix addressed as (row, column), both from 1. A row is an
// equation and a column belongs to one unknown.
class TMatrix4 {
 public:
  double& operator()(int i, int j) {
    assert(i >= 1 && i <= 4 && j >= 1 && j <= 4);
    return values_[static_cast<std::size_t>(i - 1)][static_cast<std::size_t>(j - 1)];
  }
  double operator()(int i, int j) const {
    assert(i >= 1 && i <= 4 && j >= 1 && j <= 4);
    return values_[static_cast<std::size_t>(i - 1)][static_cast<std::size_t>(j - 1)];
  }

 private:
  std::array<std::array<double, 4>, 4> values_{};
};

// Every value is a finite double, written only through StoreDouble (or copied
// unchanged by a row exchange); all of them start as +0.0.
struct TLinearSystem {
  TMatrix4 Matrix;     // Matrix(i, j): coefficient of unknown j in equation i
  TVector4 RightSide;  // RightSide[i]: right-hand side of equation i
  TVector4 Solution;   // Solution[j]: value found for unknown j
};

// Which program is being built. Kivo_Pro stops at the last pivot only when it
// is exactly zero and never announces a stop; Ternova stops when the last pivot
// is negligible and announces every stop with "Neumim resit". The window's
// place, size and fonts differ too.
enum class TSolverVariant { svKivoPro, svTernova };

// Writes the built-in example into Matrix and RightSide; Solution is left
// alone. Its solution is (1, -1, 2, 3) and its determinant 125.
void LoadDefaultSystem(TLinearSystem& system);

}  // namespace gauss
