// One system as the batch tool reads it: the texts of its twenty cells.
#pragma once

#include <array>
#include <string>

namespace gauss::batch {

// The five cell texts of each of the four equations: the coefficients of the
// four unknowns, then the right-hand side. Rows and cells count from 0.
using TSystemCells = std::array<std::array<std::string, 5>, 4>;

}  // namespace gauss::batch
