// The checker of a student's hand work: the system as given, the augmented
// matrix after each step of the elimination, then the solution and the
// determinant, each stage judged against the student's own previous stage
// (follow-through), with exact rational arithmetic.
//
// The work file is text, TSV or CSV (";" or "," between cells, cells with a
// delimiter in double quotes). Lines starting with "#" are comments. Blocks
// are separated by empty lines: four rows of five cells are a matrix (the
// first is the system as given, each further one the matrix after a step),
// one row of four cells is the solution, one cell the determinant. A cell is
// a number in the grammar of the grid (with the separator in force) or a
// fraction "p/q" of two such numbers.
//
// A cell is right when it equals the expected value: a whole number or a
// fraction exactly, a decimal when the expected value rounded to the places
// the student wrote gives it. A decimal stands for every value that rounds to
// it, so a later step computed from a rounded one is not taken for a mistake.
// The solution and the determinant are checked against the system as given
// and, for follow-through, against the student's last matrix as the
// program's back substitution and determinant read it (the diagonal and the
// entries above it, the sign of the exchanges recognised).
//
// The rationals are GMP's, and GMP ends the program with a message when their
// memory runs out. Apart from what each function names, everything here
// throws only std::bad_alloc, and the writers what their stream is set to
// throw.
#pragma once

#include <array>
#include <gmpxx.h>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "batch/system_reader.h"
#include "core/decimal_separator.h"

namespace gauss::batch {

// One cell as the student wrote it.
struct TWorkCell {
  std::string Text;
  mpq_class Value;      // the number written
  mpq_class HalfWidth;  // half a unit of the last place of a decimal; 0 when exact
  int Places = -1;      // decimal places written; -1 for a whole number or a fraction
};

using TWorkRow = std::array<TWorkCell, 5>;
using TWorkMatrix = std::array<TWorkRow, 4>;

struct TWorkMatrixBlock {
  TWorkMatrix Cells;
  long Line = 0;  // of its first row, from 1
};

struct TWork {
  std::string Name;
  std::vector<TWorkMatrixBlock> Matrices;  // the system first, then one per step
  std::optional<std::array<TWorkCell, 4>> Solution;
  long SolutionLine = 0;
  std::optional<TWorkCell> Determinant;
  long DeterminantLine = 0;
};

// Reads a work file's text; throws TInputError naming name and the line for
// anything that is not a work (a cell that is no number, a block of another
// shape, blocks in another order, more than three steps), and with line 0 for
// a text of more than 1 MiB.
TWork ReadWork(std::string_view text, std::string name, const TDecimalSeparator& separator);

// The common slips that the checker names.
enum class TSlip {
  slNone,                // a wrong value, none of the below
  slSign,                // a sign error: added where it should subtract, or the sign lost
  slOtherMultiplier,     // the multiplier of another row used
  slRightSideForgotten,  // the right side left as it was
  slPivotRowNotCarried,  // the pivot row (or an earlier one) not copied unchanged
  slZeroPivot,           // a zero taken as the pivot
};

// The first wrong cell of a stage. Row and column count from 1; column 5 is
// the right side.
struct TCellError {
  int Row = 0;
  int Column = 0;
  std::string Written;
  mpq_class Expected;           // exact, from the student's previous stage
  std::string ExpectedText;     // Expected as the protocol writes exact values ("7/3")
  std::string ExpectedRounded;  // to the places written; empty when compared exactly
  TSlip Slip = TSlip::slNone;
  int OtherRow = 0;  // slOtherMultiplier: the row whose multiplier was used
};

struct TStageCheck {
  bool ExchangeOnly = false;  // the block only exchanges two rows
  int Column = 0;             // the pivot column of the step
  long Line = 0;
  bool Correct = true;
  int PivotRow = 0;       // of the previous matrix, whose entry became the pivot
  int ExchangedWith = 0;  // the row exchanged with the pivot position; 0 for none
  int RuleRow = 0;        // the row the program's rule takes; 0 when it would stop
  std::optional<TCellError> Error;
};

struct TValueCheck {
  bool Correct = true;
  // Against the system only: the value misses the exact one by no more than
  // the rounding of the student's own right steps can explain; a note.
  bool RoundingOnly = false;
  std::optional<TCellError> Error;  // Row is the unknown (solution) or 1 (determinant)
  std::string Problem;  // why there is no reference (e.g. not triangular); Correct false
};

struct TWorkReport {
  std::string Name;
  long SystemLine = 0, SolutionLine = 0, DeterminantLine = 0;  // where they begin
  std::vector<TStageCheck> Stages;
  // The last matrix has no zero on its diagonal, so that it can be solved by
  // back substitution (which, as the program's, reads only the diagonal and
  // the entries above it).
  bool RegularDiagonal = false;
  int SystemRank = 4;
  std::optional<TValueCheck> SolutionByTriangle, SolutionBySystem;
  std::optional<TValueCheck> DeterminantByTriangle, DeterminantBySystem;
  // Every stage and every check of a value is right.
  bool AllCorrect() const noexcept;
};

// Judges work as ReadWork gives it (at least the system): each step against
// the student's previous matrix, the solution and the determinant against
// the last one and against the system as given.
TWorkReport CheckWork(const TWork& work, const TDecimalSeparator& separator);

// value rounded to places (>= 0) decimals, halves away from zero, with the
// separator ("2,333" for 7/3 to three places).
std::string PlacesText(const mpq_class& value, int places, const TDecimalSeparator& separator);
// The Czech name of a slip ("znaménková chyba").
std::string SlipText(TSlip slip);
// The JSON name of a slip ("sign"); "" for slNone. A literal: neither throws
// nor allocates.
std::string_view SlipName(TSlip slip) noexcept;

}  // namespace gauss::batch
