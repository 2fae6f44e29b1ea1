// Compiled once per backend, with the core's namespace renamed to that
// backend's twin and GAUSS_DIFFERENTIAL_ENTRY naming the entry.
#include "backend_run.h"

#include <bit>
#include <optional>

#include "core/exceptions.h"
#include "core/number_text.h"
#include "core/solver.h"

namespace gauss_differential {

namespace {

using gauss::TLinearSystem;
using gauss::TStepOutcome;

// Values are recorded as bit patterns, so 0.0 and -0.0 count as different and a NaN can equal
// itself.
std::uint64_t Bits(double value) {
  return std::bit_cast<std::uint64_t>(value);
}

TEnd EndOf(TStepOutcome outcome) {
  return outcome == TStepOutcome::soCompleted ? TEnd::enCompleted : TEnd::enStopped;
}

// Each number ends with '|', so neighbouring texts cannot run together.
void AppendText(std::string& texts, double value) {
  texts += gauss::FormatNumber(value, gauss::TDecimalSeparator());
  texts += '|';
}

// Takes the system by value: back substitution writes into this copy, and the caller can hand the
// same eliminated system to the next variant.
TVariantRecord RunVariant(TLinearSystem system, gauss::TSolverVariant variant, double exchangeSign,
                          std::string& texts) {
  TVariantRecord record;
  try {
    record.BackSubstitution = EndOf(gauss::BackSubstitute(system, variant));
  } catch (const gauss::EOverflow&) {
    record.BackSubstitution = TEnd::enOverflow;
  } catch (const gauss::EInvalidOp&) {
    record.BackSubstitution = TEnd::enInvalid;
  }
  // Recorded whatever the outcome, so whatever a stopped or failed run left in the solution is
  // part of the record too.
  for (int i = 1; i <= 4; ++i) {
    record.Solution[static_cast<std::size_t>(i - 1)] = Bits(system.Solution[i]);
    AppendText(texts, system.Solution[i]);
  }
  if (record.BackSubstitution != TEnd::enCompleted) return record;
  try {
    const double d = gauss::Determinant(system, exchangeSign);
    record.Determinant = TEnd::enCompleted;
    record.DeterminantBits = Bits(d);
    AppendText(texts, d);
  } catch (const gauss::EOverflow&) {
    record.Determinant = TEnd::enOverflow;
  } catch (const gauss::EInvalidOp&) {
    record.Determinant = TEnd::enInvalid;
  }
  return record;
}

TSystemRecord Solve(const TSystemInput& input) {
  TLinearSystem system;
  // The input is row by row, five values each with the right-hand side last: row 2, column 3 is at
  // 5 * 1 + 3 - 1 = 7, and the right-hand side of row 2 at 9.
  for (int i = 1; i <= 4; ++i) {
    for (int j = 1; j <= 4; ++j)
      system.Matrix(i, j) = input[static_cast<std::size_t>(5 * (i - 1) + j - 1)];
    system.RightSide[i] = input[static_cast<std::size_t>(5 * (i - 1) + 4)];
  }
  TSystemRecord record;
  // The 0 survives only when Eliminate throws, and then the function returns before the sign is
  // used.
  double exchangeSign = 0;
  try {
    const gauss::TEliminationResult result = gauss::Eliminate(system);
    record.Elimination = EndOf(result.Outcome);
    exchangeSign = result.ExchangeSign;
    record.ExchangeSign = Bits(exchangeSign);
  } catch (const gauss::EOverflow&) {
    record.Elimination = TEnd::enOverflow;
  } catch (const gauss::EInvalidOp&) {
    record.Elimination = TEnd::enInvalid;
  }
  // Eliminate works in place, so this records the matrix as it was left, even after a stop or an
  // exception.
  for (int i = 1; i <= 4; ++i) {
    for (int j = 1; j <= 4; ++j) {
      record.Eliminated[static_cast<std::size_t>(5 * (i - 1) + j - 1)] = Bits(system.Matrix(i, j));
      AppendText(record.Texts, system.Matrix(i, j));
    }
    record.Eliminated[static_cast<std::size_t>(5 * (i - 1) + 4)] = Bits(system.RightSide[i]);
    AppendText(record.Texts, system.RightSide[i]);
  }
  if (record.Elimination != TEnd::enCompleted) return record;
  // Both variants append to the same Texts, after the 20 numbers of the eliminated system, so
  // their order is part of the record.
  record.KivoPro = RunVariant(system, gauss::TSolverVariant::svKivoPro, exchangeSign, record.Texts);
  record.Ternova = RunVariant(system, gauss::TSolverVariant::svTernova, exchangeSign, record.Texts);
  return record;
}

// Reads text and stores it: the double, or nothing when the store overflows.
std::optional<double> ReadAndStore(std::string_view text, const gauss::TDecimalSeparator& separator,
                                   TTextRecord* record) {
  const gauss::TExtended value = gauss::ParseNumber(text, separator);
  // Filled in before the store, so the extended encoding is kept even when the double overflows.
  // The second reading passes null to leave the first one's encoding in place.
  if (record != nullptr) {
    const gauss::TExtendedBits bits = value.Encoding();
    record->SignExponent = bits.SignExponent;
    record->Significand = bits.Significand;
  }
  double stored = 0;
  try {
    gauss::StoreDouble(stored, value);
  } catch (const gauss::EOverflow&) {
    return std::nullopt;
  }
  return stored;
}

TTextRecord Read(std::string_view text, std::string_view separatorUtf8) {
  TTextRecord record;
  const std::optional<gauss::TDecimalSeparator> separator =
      gauss::TDecimalSeparator::FromUtf8(separatorUtf8);
  std::optional<double> stored;
  try {
    // The separator must be valid: value() throws std::bad_optional_access on an empty one, which
    // the handler below does not catch.
    stored = ReadAndStore(text, separator.value(), &record);
    // Set for an overflowing store as well, since only EConvertError means the text was refused.
    record.Accepted = true;
  } catch (const gauss::EConvertError& error) {
    record.Message = error.Message();
    return record;
  }
  if (!stored) {
    record.Store = TEnd::enOverflow;
    return record;
  }
  record.Store = TEnd::enCompleted;
  record.Stored = Bits(*stored);
  record.Formatted = gauss::FormatNumber(*stored, *separator);
  try {
    const std::optional<double> reread = ReadAndStore(record.Formatted, *separator, nullptr);
    record.Reread = reread ? TEnd::enCompleted : TEnd::enOverflow;
    if (reread) {
      record.RereadBits = Bits(*reread);
      record.RereadText = gauss::FormatNumber(*reread, *separator);
    }
  } catch (const gauss::EConvertError&) {
    // Here enInvalid means that the reader refused the formatter's own output.
    record.Reread = TEnd::enInvalid;
  }
  return record;
}

}  // namespace

// The record is built on the first call, and every call returns a reference to that same object.
const TBackendRun& GAUSS_DIFFERENTIAL_ENTRY() {
  static const TBackendRun run = {gauss::kExtendedBackend, &Solve, &Read};
  return run;
}

}  // namespace gauss_differential
