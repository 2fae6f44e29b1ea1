// Gaussian elimination with threshold pivoting on a TLinearSystem, in place.
//
// Every formula is evaluated in TExtended and rounded to a double where it is
// stored, in the order written below; nothing is fused or regrouped, so the
// results are the same bits on every machine. A store whose value lies beyond
// the double range raises EOverflow, leaves its destination unchanged and ends
// the operation at once. That is the only fault: every value of a
// TLinearSystem is finite and every divisor is a tested pivot.
//
// The solver never allocates: the system is changed in place and every
// intermediate lives on the stack (bench/solver_bench.cpp counts the heap's
// allocations during Eliminate, BackSubstitute and Determinant and fails on
// any).
#pragma once

#include "core/linear_system.h"
#include "core/solver_variant.h"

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

// Watches the solver's own steps as they are taken: every value it is handed
// is the one just stored, and the system it sees is the solver's own, so what
// it records cannot differ from what the solver did. Every member does
// nothing unless overridden. An exception (EOverflow) ends the calls where the
// operation ends. A member may allocate and may throw: what it throws leaves
// the operation at once, as a fault of a store does.
class TSolverObserver {
 public:
  virtual ~TSolverObserver() = default;
  // The pivot search of column k (1 to 3) is over, before anything moved:
  // pivotRow is the row whose entry becomes the pivot (k when the pivot in
  // place is usable, a row below it when it is exchanged with that row), or 0
  // when no row from k to 4 has a usable entry and Eliminate stops.
  virtual void PivotSearched(int column, int pivotRow) {
    (void)column;
    (void)pivotRow;
  }
  // The multiplier of row (column + 1 to 4) in column's step, as stored.
  virtual void MultiplierStored(int column, int row, double multiplier) {
    (void)column;
    (void)row;
    (void)multiplier;
  }
  // Column's step is done: the system after its exchange and elimination, or
  // after a stop in it, as the stop left it (unchanged by that step).
  virtual void ColumnDone(int column, const TLinearSystem& system) {
    (void)column;
    (void)system;
  }
  // BackSubstitute stored the final value of Solution[unknown]: 4, 3, 2, 1 in
  // that order; not called when the last pivot fails its test.
  virtual void SolutionStored(int unknown, double value) {
    (void)unknown;
    (void)value;
  }
};

// Brings Matrix to upper-triangular form. For pivot columns 1 to 3, a
// negligible pivot is exchanged with the first usable entry below it (not the
// largest); a usable pivot is never exchanged. Returns soStopped when a column
// has no usable entry on or below the diagonal, with steps before it applied.
// Matrix(4, 4) is not tested here. Raises EOverflow as above.
// The second form reports every step to observer; both run the same code.
TEliminationResult Eliminate(TLinearSystem& system);
TEliminationResult Eliminate(TLinearSystem& system, TSolverObserver& observer);

// Tests the last pivot (Kivo_Pro: equal to zero; Ternova: negligible) and
// returns soStopped with Solution untouched when it fails; otherwise computes
// Solution from the diagonal and the entries above it. Expects a system that
// Eliminate completed, whose first three pivots are usable; raises EOverflow
// as above (Kivo_Pro divides by any last pivot that is not zero, however
// small).
TStepOutcome BackSubstitute(TLinearSystem& system, TSolverVariant variant);
TStepOutcome BackSubstitute(TLinearSystem& system, TSolverVariant variant,
                            TSolverObserver& observer);

// exchangeSign times the four diagonal entries, rounded to a double after
// each factor. Reads only the diagonal; raises EOverflow as above.
double Determinant(const TLinearSystem& system, double exchangeSign);

}  // namespace gauss
