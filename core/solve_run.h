// One press of "Řešit" without a window: the reading order, the calls of the
// solver, the stops and what is shown after each stage. The window and the
// batch tool both run it, each with a view of its own, so they cannot drift
// apart.
//
// The core, from cell text to shown text, in the order a press takes it:
//   number_text.h    ParseNumber reads a cell's text, with the separator of
//                    decimal_separator.h, into a TExtended;
//   extended.h       TExtended, the 64-bit format every formula is evaluated
//                    in; StoreDouble rounds a value into a double, or raises;
//   linear_system.h  TLinearSystem, the record the doubles are stored in;
//   solver.h         Eliminate, BackSubstitute (as solver_variant.h's
//                    TSolverVariant asks) and Determinant, in place;
//   number_text.h    FormatNumberTo writes each result as text, rounded
//                    first by decimal_rounding.h;
//   this header      RunSolve takes those steps and hands every text to a
//                    TSolveView: the window's grids, the batch tool's report.
// Beside them: exceptions.h, the faults that reach the error box; utf8.h;
// default_system.h, the example both programs start with.
// Each function says what it raises and whether it allocates; one that
// allocates may also raise std::bad_alloc, which is not said again.
#pragma once

#include <string_view>

#include "core/decimal_separator.h"
#include "core/linear_system.h"
#include "core/solver.h"
#include "core/solver_variant.h"

namespace gauss {

// The text with which Ternova announces a stop of the solver.
inline constexpr const char* kStopMessage = "Neumim resit";

// Where the texts of a run come from and go to. Columns and rows count from
// 0: the coefficient of unknown j in equation i is cell (j - 1, i - 1). Each
// member says when a run calls it. A member may throw and may allocate:
// RunSolve catches nothing, so whatever a member throws leaves the run at
// once, with result.Stage at the step that made the call.
class TSolveView {
 public:
  virtual ~TSolveView() = default;
  // The text of input cell (column, row), 0 to 3 each; called once per cell,
  // equation by equation, before anything is written. The text need stay
  // valid only until the next call of the view: it is converted at once, so
  // a view may hand out its own cell without a copy.
  virtual std::string_view MatrixCell(int column, int row) = 0;
  // The text of the right side of equation row + 1, read after that
  // equation's four coefficients; valid as MatrixCell's.
  virtual std::string_view RightSideCell(int row) = 0;
  // Once Eliminate has completed: each of the sixteen eliminated
  // coefficients, equation by equation, each equation's right side after its
  // coefficients. Each text written is valid only during the call: it is
  // formatted into a buffer that the next number reuses.
  virtual void WriteEliminatedMatrixCell(int column, int row, std::string_view text) = 0;
  virtual void WriteEliminatedRightSideCell(int row, std::string_view text) = 0;
  // Once BackSubstitute has completed: the four unknowns, row 0 first.
  virtual void WriteSolutionCell(int row, std::string_view text) = 0;
  // Once, as the last call of a complete run.
  virtual void WriteDeterminant(std::string_view text) = 0;
  // Ternova's "Neumim resit": once, as the last call of a run the solver
  // stopped. Kivo_Pro never calls it.
  virtual void AnnounceStop() = 0;
  // Where the run reports the steps of Eliminate and BackSubstitute; none
  // unless a view wants them. Asked once per run, after the input is read;
  // the observer must live until the run ends.
  virtual TSolverObserver* Observer() { return nullptr; }
};

// The step a run is at; after an exception, the step at which it ended.
enum class TSolveStage { ssInput, ssElimination, ssBackSubstitution, ssDeterminant, ssDone };

// Where a run is, kept by the caller: RunSolve sets Stage as it enters each
// step, so after an exception it still tells where the run ended.
struct TSolveResult {
  // ssDone when complete, else where the run stopped or the exception left.
  TSolveStage Stage = TSolveStage::ssInput;
  // soStopped when the solver met an unusable pivot.
  TStepOutcome Outcome = TStepOutcome::soCompleted;
};

// Reads the twenty input cells equation by equation (four coefficients, then
// the right side), each converted with ParseNumber and stored at once; every
// number is read and written with separator; then
// Eliminate, the eliminated system written, BackSubstitute with variant, the
// solution written, Determinant, the determinant written. A stop ends the run
// at its step (announced in Ternova only). result is reset first.
//
// Nothing is caught: an EConvertError from a cell, an EOverflow from a store,
// or whatever view or its observer throws leaves at once, with result.Stage
// telling where and result.Outcome soCompleted. Every text is made in one
// buffer on the stack, so the run allocates only where ParseNumber and
// StoreDouble do; what view and its observer allocate is theirs.
void RunSolve(TLinearSystem& system, TSolverVariant variant, const TDecimalSeparator& separator,
              TSolveView& view, TSolveResult& result);

}  // namespace gauss
