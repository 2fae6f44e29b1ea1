// Gaussian elimination with threshold pivoting on a TLinearSystem, in place.
//
// Every formula is evaluated in TExtended and rounded to a double where it is
// stored, in the order written below; nothing is fused or regrouped, so the
// results are the same bits on every machine. A store whose value lies beyond
// the double range raises EOverflow, leaves its destination unchanged and ends
// the operation at once.
#pragma once

#include "core/linear_system.h"

namespace gauss {

enum class TStepOutcome {
  soCompleted,  // the operation ran to its end
  soStopped,    // it met a pivot it cannot use; what it changed before stays
};

// An entry a is usable as a pivot when |a| >= PivotThreshold, negligible
// otherwise (zero of either sign included).
inline constexpr double PivotThreshold = 1e-8;

struct TEliminationResult {
  TStepOutcome Outcome;
  double ExchangeSign;  // +1.0 or -1.0: -1 to the number of row exchanges
};

// Brings Matrix to upper-triangular form. For pivot columns 1 to 3, a
// negligible pivot is exchanged with the first usable entry below it (not the
// largest); a usable pivot is never exchanged. Returns soStopped when a column
// has no usable entry on or below the diagonal, with steps before it applied.
// Matrix(4, 4) is not tested here.
TEliminationResult Eliminate(TLinearSystem& system);

// Tests the last pivot (Kivo_Pro: equal to zero; Ternova: negligible) and
// returns soStopped with Solution untouched when it fails; otherwise computes
// Solution from the diagonal and the entries above it.
TStepOutcome BackSubstitute(TLinearSystem& system, TSolverVariant variant);

// exchangeSign times the four diagonal entries, rounded to a double after
// each factor. Reads only the diagonal.
double Determinant(const TLinearSystem& system, double exchangeSign);

}  // namespace gauss
