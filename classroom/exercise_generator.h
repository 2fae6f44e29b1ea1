// Exercises for Gaussian elimination by hand: systems of four equations whose
// solution, coefficients, row exchanges and intermediate values keep the
// promises a teacher asks for, written in the batch tool's own input format
// or as a printable exercise sheet. The same options and seed give the same
// bytes on every machine.
//
// Apart from the TGenerateError named below, every function here throws
// only std::bad_alloc, and the writers what their stream is set to throw.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "classroom/points.h"
#include "core/decimal_separator.h"
#include "core/names.h"
#include "core/solver_variant.h"

namespace gauss::batch {

enum class TSolutionKind {
  skInteger,   // whole numbers within the range
  skFraction,  // fractions with denominators up to 12, at least one not whole
  skDecimal,   // decimals with at most 2 places, at least one not whole
};

enum class TExerciseFormat { efTsv, efCsv, efSheet, efKey };

// The names on gauss4 generate's command line (and in OptionsText): of the
// solutions, of the row exchanges (TGenerateOptions::Exchanges) and of the
// outputs.
inline constexpr TName<TSolutionKind> kSolutionKindNames[] = {
    {"integer", TSolutionKind::skInteger},
    {"fraction", TSolutionKind::skFraction},
    {"decimal", TSolutionKind::skDecimal}};
inline constexpr TName<int> kExchangeNames[] = {{"never", 0}, {"once", 1}, {"twice", 2}};
inline constexpr TName<TExerciseFormat> kExerciseFormatNames[] = {
    {"tsv", TExerciseFormat::efTsv},
    {"csv", TExerciseFormat::efCsv},
    {"html", TExerciseFormat::efSheet}};

struct TGenerateOptions {
  std::uint64_t Seed = 1;
  long long Count = 10;
  TSolutionKind Solution = TSolutionKind::skInteger;
  int Range = 9;         // every unknown has |x| <= Range
  int Coefficients = 9;  // every coefficient lies in -Coefficients .. Coefficients
  // Row exchanges the solver makes (0, 1 or 2); none given: whatever comes.
  std::optional<int> Exchanges;
  bool Hand = false;      // every intermediate value a fraction with denominator <= 12
  bool Singular = false;  // the matrix has rank 2 or 3 and the run stops
  TSolverVariant Variant = TSolverVariant::svKivoPro;
  TExerciseFormat Output = TExerciseFormat::efTsv;
  // The points of each stage, printed on the sheet and in the key.
  TPointsScheme Points;
  TDecimalSeparator Separator;
  // Between the cells of efCsv: ',' (a cell holding it is quoted) or ';'.
  char Delimiter = ',';
  // Candidates tried for one system before the generator gives up.
  long long Attempts = 2'000'000;
};

// The largest --range and --coefficients: the exact elimination behind the
// promises runs in 128-bit integers, which these bounds keep from overflow.
inline constexpr int kLargestBound = 99;
// The largest --count: a run keeps its systems (and the texts that tell them
// apart) in memory, some 400 bytes each.
inline constexpr long long kLargestCount = 100'000;

// An exact decimal or fraction numerator / denominator, denominator > 0.
struct TRational {
  long long Numerator = 0;
  long long Denominator = 1;
};

// One generated system with its exact solution.
struct TExercise {
  std::array<std::array<long long, 4>, 4> Matrix{};  // [row][column], from 0
  std::array<TRational, 4> RightSide{};              // Denominator 1, 10 or 100 (a decimal)
  std::array<TRational, 4> Solution{};  // reduced; for a singular system one solution of it
  int Rank = 4;
  int Exchanges = 0;  // made by the solver (before its stop, for a singular system)
};

// Why options cannot be met, or the search for a system gave up, in the
// user's language (core/messages.h): only standard error says it.
class TGenerateError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A seed as --seed gives it: decimal digits only ("007" is 7), 0 to
// 2^64 - 1 exactly; nothing for any other text: an empty one, a sign,
// spaces, or a larger number, which would otherwise become another seed than
// the one the sheet names. Neither fails nor allocates.
std::optional<std::uint64_t> ReadSeed(std::string_view text) noexcept;

// Checks the options (a TGenerateError names the first fault). Allocates
// nothing but the message.
void ValidateGenerateOptions(const TGenerateOptions& options);

// The exercises of options, in order; throws TGenerateError when the options
// are invalid or a system cannot be found within options.Attempts candidates.
// Keeps the cell texts of every system found, to tell the next ones apart.
std::vector<TExercise> GenerateExercises(const TGenerateOptions& options);

// The options as gauss4 generate takes them, canonical and complete except
// --output and --sheet ("--seed 7 --count 10 --solution integer ..."): the
// sheet prints it so that the answer key can be made from it.
std::string OptionsText(const TGenerateOptions& options);

// The cell text of an exact decimal with the separator ("-12", "2,75");
// value.Denominator is 1 or a power of ten.
std::string DecimalText(TRational value, const TDecimalSeparator& separator);

// Writes the exercises in gauss4's input format, TSV or CSV as options.Output
// says (four lines a system, an empty line between systems), in blocks of
// about 64 KiB. A failed write shows in out's state.
void WriteDelimited(std::ostream& out, const std::vector<TExercise>& exercises,
                    const TGenerateOptions& options);

}  // namespace gauss::batch
