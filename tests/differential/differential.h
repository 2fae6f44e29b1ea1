// The differential run: random linear systems and random number texts, each
// solved or read on both arithmetic backends and compared bit for bit and text
// for text. The cases follow from the seed alone, so a printed seed replays a
// failure.
#pragma once

#include <cstdint>
#include <ostream>
#include <random>
#include <string>

#include "backend_run.h"

namespace gauss_differential {

struct TTextCase {
  std::string Text;
  std::string Separator;  // the one the text is read with: "." or ","
};

// Systems of integers, decimals, thirds, entries near the pivot threshold, tiny
// and huge magnitudes, negative zeros, singular and triangular shapes; texts
// with long digit strings, digits near the rounding boundaries of 64 and 53
// bits, extreme exponents, both separators and small corruptions.
class TCaseGenerator {
 public:
  explicit TCaseGenerator(std::uint64_t seed) : random_(seed) {}
  TSystemInput NextSystem();
  TTextCase NextText();

 private:
  std::uint64_t Below(std::uint64_t n) { return random_() % n; }
  bool OneIn(std::uint64_t n) { return Below(n) == 0; }
  double Entry(int kind);
  std::string ValidText(const std::string& separator);
  std::string DecimalDigits(int count);
  std::string BoundaryDigits(int* decimalExponent);

  std::mt19937_64 random_;
};

struct TDifferentialSummary {
  long Systems = 0;
  long EliminationCompleted = 0;
  long EliminationStopped = 0;
  long EliminationOverflow = 0;
  long SolvedKivoPro = 0;
  long SolvedTernova = 0;
  long OverflowAfterElimination = 0;  // in back substitution or determinant, either variant
  long VariantsDiffer = 0;
  long Texts = 0;
  long TextsAccepted = 0;
  long TextsRejected = 0;
  long StoreOverflow = 0;
  long StoredSubnormalOrZero = 0;  // of the accepted texts with a non-zero extended value
  long ExtendedSubnormal = 0;      // values in the extended format's own subnormal range
  long Mismatches = 0;             // cases where the backends disagree
  long RoundTripFailures = 0;      // a formatted text that did not read back to its text
};

// Runs systems and texts from seed on both backends, writes every
// disagreement (up to a few) to log and returns the figures.
TDifferentialSummary RunDifferential(std::uint64_t seed, long systems, long texts,
                                     std::ostream& log);

void PrintSummary(const TDifferentialSummary& summary, std::ostream& out);

// The text FormatNumber gives the four largest doubles, which reads back beyond
// the double range.
bool IsLargestDoubleText(const std::string& text, const std::string& separator);

}  // namespace gauss_differential
