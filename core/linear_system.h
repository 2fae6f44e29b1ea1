// The one piece of data the program works on: four linear equations in four
// unknowns together with their solution.
#pragma once

#include <array>
#include <cassert>
#include <cstddef>

namespace gauss {

// Four doubles numbered from 1, as unknowns and right-hand sides are everywhere
// in this program. An index outside 1 to 4 fails an assertion.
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
// equation and a column belongs to one unknown. An index outside 1 to 4 fails
// an assertion.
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

}  // namespace gauss
