// The built-in example that both programs show when they start.
#pragma once

#include "core/linear_system.h"

namespace gauss {

// Writes the built-in example into Matrix and RightSide; Solution is left
// alone. Its solution is (1, -1, 2, 3) and its determinant 125. Never fails;
// allocates nothing.
void LoadDefaultSystem(TLinearSystem& system) noexcept;

}  // namespace gauss
