// The exact decimal that a cell's text denotes, as a rational number: the
// reference beside which the double that the solver works with is judged.
#pragma once

#include <cstdint>
#include <gmpxx.h>
#include <optional>
#include <string_view>

#include "core/decimal_separator.h"
#include "core/number_grammar.h"

namespace gauss::batch {

// The most digits that the exact value of one cell may take, written out
// without an exponent: those before the separator (leading zeros dropped)
// and those after it (trailing zeros kept), "1e4999" (5000 digits) and
// "1e-4999" (4999 after the separator) among them. The extended format's
// largest value has 4933 digits, so every cell that the solver can use as a
// whole number or a decimal of its range fits; a longer exact value
// (0.000...1 with a million zeros) would cost the exact reference time and
// memory without limit.
inline constexpr std::int64_t kLargestExactDigits = 5000;

// The number of digits of the exact value of parts, counted as
// kLargestExactDigits counts them ("0012.50" has 4, "1e3" 4, "1e-3" 3, "0" 0).
// Neither fails nor allocates; the text may be as long as any line.
std::int64_t ExactDigits(const TNumberTextParts& parts) noexcept;

enum class TExactReading {
  erValue,     // the value was read
  erNoNumber,  // the text is no number of the grammar
  erTooLong,   // a number whose exact value has more than kLargestExactDigits digits
};

// The exact value of text read by ScanNumberText (core/number_grammar.h),
// the grammar that ParseNumber reads too:
// [spaces][+|-][digits][separator digits][(E|e)[+|-]digits][spaces], with at
// least one digit or the separator before the exponent and an exponent of at
// most 4999 ("1,5" is 3/2 with the separator ",", "1e-1" is 1/10, "." and
// "-0" are 0, "1e" is 1), into value, reusing its storage; value is left as
// it was when the text is no number or too long.
//
// It answers for the grammar and the size only, not for the range of the
// extended format: "1e4933" is read as 10^4933 here although ParseNumber
// rejects it, and "1e-5000" (an exponent beyond 4999) is no number here
// either. A caller that wants ParseNumber's whole verdict asks ParseNumber
// first. Time and memory are linear in the text's length for the scan and
// bounded by kLargestExactDigits for the value.
//
// Throws nothing but std::bad_alloc: the value's memory is GMP's, whose
// allocation throws it once UseThrowingGmpAllocation has been called (and
// ends the program before that).
TExactReading ReadExactNumber(std::string_view text, const TDecimalSeparator& separator,
                              mpq_class& value);
// The same as a value; nothing for a text that is no number or too long.
std::optional<mpq_class> ReadExactNumber(std::string_view text, const TDecimalSeparator& separator);

// Routes GMP's allocation (every mpz, mpq and temporary of the process)
// through functions that throw std::bad_alloc when the memory runs out,
// instead of GMP's own, which end the program with "GNU MP: Cannot allocate
// memory". A program calls it once at its start, before any GMP number
// exists; GMP is compiled with unwind tables, and a number whose allocation
// failed keeps its earlier value and storage.
void UseThrowingGmpAllocation() noexcept;

}  // namespace gauss::batch
