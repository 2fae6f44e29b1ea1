// The inputs every benchmark shares: systems as a user types them, in four
// kinds of cell text, together with the doubles they are stored as and the
// results one press of "Řešit" shows for them. All are made once, from a fixed
// seed; each random system is solved to the end by both variants. Beside them
// stand systems made by hand to exchange rows and to stop in every way the
// solver can stop, so that those paths are timed and checked too.
#pragma once

#include <array>
#include <optional>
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

// The random systems of every kind and then the systems made by hand, as
// ParseNumber and StoreDouble read them.
const std::vector<TLinearSystem>& TypicalSystems();

// The texts of every system of every kind, in the order of TypicalSystems.
const std::vector<TSystemTexts>& AllSystemTexts();

// Where one press of a program ends.
enum class TPressEnd {
  peCompleted,         // the determinant is shown
  peEliminationStops,  // Eliminate finds no usable pivot in a column
  peLastPivotStops,    // BackSubstitute refuses the last pivot
};

// What a press must give for each of TypicalSystems, in their order, known
// from how the system was made (not from running it).
struct TExpectedPress {
  TPressEnd KivoPro;
  TPressEnd Ternova;
  // The exchange sign Eliminate returns; given for the systems made by hand.
  std::optional<double> ExchangeSign;
};
const std::vector<TExpectedPress>& TypicalExpectations();

// The values one press of Kivo_Pro shows for each of TypicalSystems: the
// eliminated matrix and right sides, the solution and the determinant, as
// far as the press gets (25 values for a system solved to the end).
const std::vector<double>& TypicalResults();

}  // namespace gauss::bench
