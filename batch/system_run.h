// One system of the batch tool run exactly as one press of "Řešit": the cells
// go through RunSolve, and what the window would show is kept as texts.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "batch/system_cells.h"
#include "core/decimal_separator.h"
#include "core/number_text.h"
#include "core/solve_run.h"
#include "core/solver.h"
#include "core/solver_variant.h"

namespace gauss::batch {

enum class TRunOutcome {
  roCompleted,  // the determinant was written
  roStopped,    // the solver met a pivot it cannot use
  roError,      // an exception ended the run; the window shows the error box
};

// A number text as RunSolve wrote it, held in place: every FormatNumber text
// fits, so a report's numbers cost no allocation.
class TNumberCell {
 public:
  TNumberCell() = default;
  // Throws std::length_error for a text longer than any FormatNumber text.
  explicit TNumberCell(std::string_view text) { Assign(text); }
  // Holds text in place of what was held; throws as the constructor does and
  // never allocates.
  void Assign(std::string_view text);
  std::string_view View() const noexcept { return {bytes_.data(), size_}; }
  // Copies all kCapacity bytes held to out, of which the first View().size()
  // are the text, and returns the end of the text: one copy of a fixed size
  // for writers that have the room. Neither throws nor allocates.
  static constexpr std::size_t kCapacity = kMaxNumberTextBytes;
  char* CopyTo(char* out) const noexcept {
    std::memcpy(out, bytes_.data(), kCapacity);
    return out + size_;
  }
  friend bool operator==(const TNumberCell& cell, std::string_view text) noexcept {
    return cell.View() == text;
  }

 private:
  std::array<char, kMaxNumberTextBytes> bytes_{};
  std::uint8_t size_ = 0;
};

struct TEliminatedTexts {
  std::array<std::array<TNumberCell, 4>, 4> Matrix;  // [row][column], as GridElim
  std::array<TNumberCell, 4> RightSide;              // as GridSlElim
};

// What one run leaves in the window. Each output is present exactly when the
// run wrote it; every number is a FormatNumber text.
struct TSystemReport {
  long long Number = 0;  // counted from 1 over all inputs; set by the caller
  TRunOutcome Outcome = TRunOutcome::roCompleted;
  TSolveStage Stage = TSolveStage::ssDone;  // where a stop or an error ended the run
  // The error box's text, with its full stop, or Ternova's "Neumim resit".
  std::optional<std::string> Message;
  // Beside the error box's text, for a cell that is no number only because
  // of the separator or of a thousands separator: what would read it
  // (InputHint). The window has no such line.
  std::optional<std::string> Hint;
  std::optional<TEliminatedTexts> Eliminated;
  std::optional<std::array<TNumberCell, 4>> Solution;
  std::optional<TNumberCell> Determinant;
  // Set by RunSystem when the separator is printable ASCII other than the
  // quote and the backslash: then every number text is, and the writers copy
  // them without looking at each byte. False is always safe.
  bool PlainNumbers = false;
};

// Why text, a cell that is no number with separator, may still be meant as
// one, as a hint for the report; nothing when it is not. Two cases: the text
// is a number with the full stop or the comma as the separator, the other one
// than separator ("with --separator , this cell reads as a number"), or it
// is a whole number grouped by thousands, with spaces, no-break spaces,
// apostrophes or the separator's other mark between groups of three digits,
// which neither the window nor gauss4 reads ("1 000"). Throws nothing but
// std::bad_alloc.
std::optional<std::string> InputHint(std::string_view text, const TDecimalSeparator& separator);

// Runs cells through RunSolve with variant and separator, telling observer
// (when not null) each step of the solver. Only the core's own exceptions are
// caught: they are the error box, whose text the report keeps. Allocates for
// an error's message, so it throws only std::bad_alloc, and what observer
// throws.
TSystemReport RunSystem(const TSystemCells& cells, TSolverVariant variant,
                        const TDecimalSeparator& separator, TSolverObserver* observer = nullptr);

}  // namespace gauss::batch
