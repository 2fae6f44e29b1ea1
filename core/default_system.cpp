#include "core/default_system.h"

namespace gauss {

void LoadDefaultSystem(TLinearSystem& system) noexcept {
  // Equation by equation: the four coefficients, then the right-hand side.
  constexpr double kExample[4][5] = {
      {-1, 1, 3, 2, 10},
      {3, 2, 1, -1, 0},
      {2, 3, -1, 1, 0},
      {1, -1, 2, 3, 15},
  };
  for (int i = 1; i <= 4; ++i) {
    for (int j = 1; j <= 4; ++j)
      system.Matrix(i, j) = kExample[i - 1][j - 1];
    system.RightSide[i] = kExample[i - 1][4];
  }
}

}  // namespace gauss
