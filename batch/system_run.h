// One system of the batch tool run exactly as one press of "Řešit": the cells
// go through RunSolve, and what the window would show is kept as texts.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "batch/protocol.h"
#include "batch/system_reader.h"
#include "core/linear_system.h"
#include "core/solve_run.h"

namespace gauss::batch {

enum class TRunOutcome {
  roCompleted,  // the determinant was written
  roStopped,    // the solver met a pivot it cannot use
  roError,      // an exception ended the run; the window shows the error box
};

struct TEliminatedTexts {
  std::array<std::array<std::string, 4>, 4> Matrix;  // [row][column], as GridElim
  std::array<std::string, 4> RightSide;              // as GridSlElim
};

// What one run leaves in the window. Each output is present exactly when the
// run wrote it; every number is a FormatNumber text.
struct TSystemReport {
  long long Number = 0;  // counted from 1 over all inputs; set by the caller
  TRunOutcome Outcome = TRunOutcome::roCompleted;
  TSolveStage Stage = TSolveStage::ssDone;  // where a stop or an error ended the run
  // The error box's text, with its full stop, or Ternova's "Neumim resit".
  std::optional<std::string> Message;
  std::optional<TEliminatedTexts> Eliminated;
  std::optional<std::array<std::string, 4>> Solution;
  std::optional<std::string> Determinant;
  // The study protocol, where it was asked for: the steps and the exact
  // reference only for a system that got through input, the cells as typed
  // (for the HTML protocol) for every system.
  std::optional<TSolverSteps> Steps;
  std::optional<TExactReport> Exact;
  std::optional<TSystemCells> Input;
};

// What a run records beside the window's outputs.
struct TProtocolOptions {
  bool Steps = false;
  bool Exact = false;
  bool Input = false;
  bool Any() const { return Steps || Exact || Input; }
};

// Runs cells through RunSolve with variant and separator. Only the core's own
// exceptions are caught: they are the error box.
// With options, the steps, the exact reference and the input are kept too.
TSystemReport RunSystem(const TSystemCells& cells, TSolverVariant variant,
                        const TDecimalSeparator& separator, const TProtocolOptions& options = {});

}  // namespace gauss::batch
