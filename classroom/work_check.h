// The checker of a student's hand work: the system as given, the augmented
// matrix after each step of the elimination, then the solution and the
// determinant, each stage judged against the student's own previous stage
// (follow-through), with exact rational arithmetic.
//
// The work file is text, TSV or CSV (";" or "," between cells, cells with a
// delimiter in double quotes), as editors save it: a byte-order mark is
// skipped, the minus sign U+2212 and the en dash U+2013 read as "-". Lines
// starting with "#" are comments; the first one names the student (and,
// after a last comma, the exercise: "Jana Nováková, příklad 1"). Blocks are
// separated by empty lines: four rows of five cells are a matrix (the first
// is the system as given, each further one the matrix after a step or after
// an exchange or a scaling of rows of its own), one row of four cells is the
// solution, one cell the determinant. A cell is a number in the grammar of
// the grid (with the separator in force) or a fraction "p/q" of two such
// numbers.
//
// A cell is right when it equals the value computed from the student's own
// previous numbers: a whole number or a fraction exactly, a decimal when the
// computed value rounded to the places the student wrote gives it. A decimal
// stands for every value that rounds to it, and a multiplier may be rounded
// to the places of the cell it gives, so a value worked from rounded ones is
// not taken for a mistake. A row multiplied by a non-zero number is a valid
// row operation (noted). The solution is checked unknown by unknown in the
// order of the back substitution, each from the student's own last matrix
// and the unknowns the student wrote before it; the determinant from the
// student's diagonal, the exchanges and the scalings; both also against the
// system as given.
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
#include "classroom/points.h"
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
  // From the first comment: "Jana Nováková, příklad 1" is the student Jana
  // Nováková and the exercise "1"; without such an ending, the whole comment
  // is the student. Both empty without a comment.
  std::string Student, Exercise;
  std::vector<TWorkMatrixBlock> Matrices;  // the system first, then one per step
  std::optional<std::array<TWorkCell, 4>> Solution;
  long SolutionLine = 0;
  std::optional<TWorkCell> Determinant;
  long DeterminantLine = 0;
};

// Reads a work file's text; throws TInputError naming name and the line for
// anything that is not a work (a cell that is no number, a line with another
// number of cells than its block's, a block of another shape, blocks in
// another order, too many matrices), and with line 0 for a text of more than
// 1 MiB. Its messages are Czech, as the reports are.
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

// A row of a block that is a row of the matrix expected there multiplied by
// a number other than 1 (and not 0).
struct TScaledRow {
  int Row = 0;  // from 1
  mpq_class Factor;
  std::string FactorText;  // as the protocol writes exact values
};

struct TStageCheck {
  // The block only exchanges two rows or multiplies rows by numbers, with
  // elimination still to do in its column (or the next block the same).
  bool ExchangeOnly = false;
  // The step was not written. Missing is a fault; Omitted is a step that had
  // nothing to do (no exchange, nothing to eliminate), and is right.
  bool Missing = false;
  bool Omitted = false;
  std::size_t Block = 0;  // of TWork::Matrices, the block judged; 0 for a step not written
  int Column = 0;         // the pivot column of the step
  long Line = 0;
  bool Correct = true;
  int PivotRow = 0;       // of the previous matrix, whose entry became the pivot
  int ExchangedWith = 0;  // the row exchanged with the pivot position; 0 for none
  int RuleRow = 0;        // the row the program's rule takes; 0 when it would stop
  std::vector<TScaledRow> Scaled;
  // An extra block after the third step that repeats the matrix before it.
  bool Unchanged = false;
  std::optional<TCellError> Error;
};

struct TValueCheck {
  bool Correct = true;
  // Against the system only: the value misses the exact one by no more than
  // the rounding of the student's own right steps can explain; a note.
  bool RoundingOnly = false;
  // Row is the unknown (solution), the first wrong one in the order of the
  // back substitution (x4 first); 1 for the determinant.
  std::optional<TCellError> Error;
  std::string Problem;  // why there is no reference (e.g. not triangular); Correct false
};

// The stages that score, in the order of the work.
enum class TScoredStage { ssStep1, ssStep2, ssStep3, ssSolution, ssDeterminant };
inline constexpr int kScoredStages = 5;

struct TStageScore {
  long Points = 0, Max = 0;  // hundredths
  bool Missing = false;      // required and not written
  // The first slip of the stage for a table: "ř. 3, sl. 2: znaménková chyba",
  // "chybí"; empty when the stage is right.
  std::string FirstSlip;
};

struct TWorkReport {
  std::string Name;
  std::string Student, Exercise;
  TDecimalSeparator Separator;                                 // of the work, for the points
  long SystemLine = 0, SolutionLine = 0, DeterminantLine = 0;  // where they begin
  std::vector<TStageCheck> Stages;
  // The last matrix has no zero on its diagonal, so that it can be solved by
  // back substitution (which, as the program's, reads only the diagonal and
  // the entries above it).
  bool RegularDiagonal = false;
  int SystemRank = 4;
  std::optional<TValueCheck> SolutionByTriangle, SolutionBySystem;
  std::optional<TValueCheck> DeterminantByTriangle, DeterminantBySystem;
  // The column whose entries on and below the diagonal were all zero in the
  // student's matrix, where the elimination ends (the matrix is singular):
  // later steps and the solution are not required; 0 when none.
  int StopColumn = 0;
  bool SolutionMissing = false, DeterminantMissing = false;
  std::array<TStageScore, kScoredStages> Scores{};
  long Points = 0, MaxPoints = 0;  // hundredths
  // Nothing required is missing.
  bool Complete() const noexcept;
  // Complete, and every stage and every check of a value is right.
  bool AllCorrect() const noexcept;
};

// Judges work as ReadWork gives it (at least the system): each step against
// the student's previous matrix, the solution and the determinant against
// the last one and against the system as given, what is missing, and the
// points of each stage by scheme.
TWorkReport CheckWork(const TWork& work, const TDecimalSeparator& separator,
                      const TPointsScheme& scheme = {});

// value rounded to places (>= 0) decimals, halves away from zero, with the
// separator ("2,333" for 7/3 to three places).
std::string PlacesText(const mpq_class& value, int places, const TDecimalSeparator& separator);
// The Czech name of a slip ("znaménková chyba").
std::string SlipText(TSlip slip);
// The JSON name of a slip ("sign"); "" for slNone. A literal: neither throws
// nor allocates.
std::string_view SlipName(TSlip slip) noexcept;

}  // namespace gauss::batch
