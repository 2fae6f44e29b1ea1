#include "core/solver.h"

#include <cmath>
#include <utility>

#include "core/extended.h"

namespace gauss {

namespace {

bool IsUsable(double entry) {
  return std::fabs(entry) >= PivotThreshold;
}

TExtended X(double value) {
  return TExtended(value);
}

// Stands in for an observer where there is none: its members are empty and
// inline, so the solver without an observer compiles to the code it had
// before observers existed.
struct TNoObserver {
  void PivotSearched(int, int) {}
  void MultiplierStored(int, int, double) {}
  void ColumnDone(int, const TLinearSystem&) {}
  void SolutionStored(int, double) {}
};

template <typename TObserver>
TEliminationResult EliminateObserved(TLinearSystem& system, TObserver& observer) {
  TMatrix4& a = system.Matrix;
  TVector4& b = system.RightSide;
  double exchangeSign = 1.0;

  for (int k = 1; k <= 3; ++k) {
    if (!IsUsable(a(k, k))) {
      int found = k + 1;
      while (found <= 4 && !IsUsable(a(found, k)))
        ++found;
      if (found > 4) {
        observer.PivotSearched(k, 0);
        observer.ColumnDone(k, system);
        return {TStepOutcome::soStopped, exchangeSign};
      }
      observer.PivotSearched(k, found);
      // Only columns k to 4 move: the residues left below the diagonal by
      // earlier steps stay in their rows.
      for (int c = k; c <= 4; ++c)
        std::swap(a(k, c), a(found, c));
      std::swap(b[k], b[found]);
      exchangeSign = -exchangeSign;
    } else {
      observer.PivotSearched(k, k);
    }

    for (int j = k + 1; j <= 4; ++j) {
      double m;
      StoreDouble(m, X(a(j, k)) / X(a(k, k)));
      observer.MultiplierStored(k, j, m);
      // Column k is computed like the others, not set to zero: where rounding
      // leaves a residue, the eliminated grid shows it.
      for (int c = k; c <= 4; ++c)
        StoreDouble(a(j, c), X(a(j, c)) - X(m) * X(a(k, c)));
      StoreDouble(b[j], X(b[j]) - X(m) * X(b[k]));
    }
    observer.ColumnDone(k, system);
  }
  return {TStepOutcome::soCompleted, exchangeSign};
}

template <typename TObserver>
TStepOutcome BackSubstituteObserved(TLinearSystem& system, TSolverVariant variant,
                                    TObserver& observer) {
  const TMatrix4& a = system.Matrix;
  const TVector4& b = system.RightSide;
  TVector4& x = system.Solution;

  const double lastPivot = a(4, 4);
  const bool stops = variant == TSolverVariant::svKivoPro ? lastPivot == 0 : !IsUsable(lastPivot);
  if (stops) return TStepOutcome::soStopped;

  StoreDouble(x[4], X(b[4]) / X(lastPivot));
  observer.SolutionStored(4, x[4]);
  x[1] = x[2] = x[3] = +0.0;
  for (int i = 3; i >= 1; --i) {
    // The running sum lives in Solution[i] and is rounded after every term.
    for (int c = i + 1; c <= 4; ++c)
      StoreDouble(x[i], X(a(i, c)) * X(x[c]) + X(x[i]));
    StoreDouble(x[i], (X(b[i]) - X(x[i])) / X(a(i, i)));
    observer.SolutionStored(i, x[i]);
  }
  return TStepOutcome::soCompleted;
}

}  // namespace

TEliminationResult Eliminate(TLinearSystem& system) {
  TNoObserver none;
  return EliminateObserved(system, none);
}

TEliminationResult Eliminate(TLinearSystem& system, TSolverObserver& observer) {
  return EliminateObserved(system, observer);
}

TStepOutcome BackSubstitute(TLinearSystem& system, TSolverVariant variant) {
  TNoObserver none;
  return BackSubstituteObserved(system, variant, none);
}

TStepOutcome BackSubstitute(TLinearSystem& system, TSolverVariant variant,
                            TSolverObserver& observer) {
  return BackSubstituteObserved(system, variant, observer);
}

double Determinant(const TLinearSystem& system, double exchangeSign) {
  double d = exchangeSign;
  for (int i = 1; i <= 4; ++i)
    StoreDouble(d, X(d) * X(system.Matrix(i, i)));
  return d;
}

}  // namespace gauss
