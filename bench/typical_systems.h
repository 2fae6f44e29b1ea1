// The inputs every benchmark shares: systems as a user types them, in four
// kinds of cell text, together with the doubles they are stored as and the
// results one press of "Řešit" shows for them. All are made once, from a fixed
// seed, and every system among them is solved to the end by both variants.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/linear_system.h"

namespace gauss::bench {

enum class TTextKind {
  tkShortIntegers,  // "-1", "15": the built-in example and its like
  tkDecimals,       // "12.5", "-0.375": one to three fraction digits
  tkExponents,      // "1.25e-3", "-7E2"
  tkLongDigits,     // "0.333333333333333", 15 to 20 significant digits
};

// Four equations, each its four coefficients and then its right side, as the
// input grids hold them.
using TSystemTexts = std::array<std::array<std::string, 5>, 4>;

// The systems of one kind of text.
const std::vector<TSystemTexts>& TypicalSystemTexts(TTextKind kind);

// Every cell text of the systems of one kind, equation by equation.
const std::vector<std::string>& TypicalCellTexts(TTextKind kind);

// The systems of every kind, as ParseNumber and StoreDouble read them.
const std::vector<TLinearSystem>& TypicalSystems();

// The texts of every system of every kind, in the order of TypicalSystems.
const std::vector<TSystemTexts>& AllSystemTexts();

// The 25 values one press shows for each of TypicalSystems: the eliminated
// matrix and right sides, the solution and the determinant.
const std::vector<double>& TypicalResults();

}  // namespace gauss::bench
