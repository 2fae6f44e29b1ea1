// The exact decimal that a cell's text denotes, as a rational number: the
// reference beside which the double that the solver works with is judged.
#pragma once

#include <gmpxx.h>
#include <optional>
#include <string_view>

#include "core/decimal_separator.h"

namespace gauss::batch {

// The exact value of text read by ScanNumberText (core/number_grammar.h),
// the grammar that ParseNumber reads too:
// [spaces][+|-][digits][separator digits][(E|e)[+|-]digits][spaces], with at
// least one digit or the separator before the exponent and an exponent of at
// most 4999 ("1,5" is 3/2 with the separator ",", "1e-1" is 1/10, "." and
// "-0" are 0, "1e" is 1). Nothing for any other text.
//
// It answers for the grammar only, not for the range of the extended format:
// "1e4933" is read as 10^4933 here although ParseNumber rejects it, and
// "1e-5000" (an exponent beyond 4999) is no number here either. A caller that
// wants ParseNumber's whole verdict asks ParseNumber first. Time and memory
// grow with the number of digits and the exponent, as the exact value does.
//
// Both forms throw nothing but std::bad_alloc, for a scratch copy of the
// digits; the value's own memory is GMP's, and GMP ends the program with a
// message when that runs out.
std::optional<mpq_class> ReadExactNumber(std::string_view text, const TDecimalSeparator& separator);
// The same into value, reusing its storage; false (value unchanged) for a
// text that is no number.
bool ReadExactNumber(std::string_view text, const TDecimalSeparator& separator, mpq_class& value);

}  // namespace gauss::batch
