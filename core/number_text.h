// Number text: how a double is written into a cell and how a cell's text is
// read as a number. Neither depends on the C or C++ global locale or on any
// other process-wide state: the decimal separator is the caller's argument.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/decimal_separator.h"
#include "core/extended.h"

namespace gauss {

// The general format with 15 significant digits: fixed notation from 0.0001 up
// to just below 1E15, scientific ("1.5E-10", "1E15") outside it, no trailing
// zeros, no grouping, "-" before a negative value, and "0" for either zero. The
// magnitude is rounded twice: to 18 significant digits, ties to even, and then
// to 15 by the 16th digit alone. At most 22 characters. Never fails;
// allocates the string (FormatNumberTo does not).
std::string FormatNumber(double value, const TDecimalSeparator& separator);

// The most bytes a number text takes: 22 characters, one of which may be the
// separator of up to 4 UTF-8 bytes.
inline constexpr std::size_t kMaxNumberTextBytes = 25;

// FormatNumber's text written to out, which has room for kMaxNumberTextBytes;
// returns the end of the text. Never fails and allocates nothing, so a million
// numbers can be written into one reused buffer.
char* FormatNumberTo(char* out, double value, const TDecimalSeparator& separator) noexcept;

// Reads a number text by ScanNumberText (core/number_grammar.h):
// [spaces][+|-][digits][separator digits][(E|e)[+|-]digits][spaces], with at
// least one digit or the separator before the exponent and an exponent of at
// most 4999. The value is computed in TExtended (the digits gathered into one
// integer, then scaled by at most three rounded powers of ten) and returned
// unrounded; the caller's StoreDouble rounds it.
//
// Raises EConvertError "'<text>' is not a valid floating point value" for any
// other text, or for one whose digits or value exceed the extended range; for a
// text of 4059 characters or more the message is "Format result longer than
// 4096 characters". Raises nothing else. Runs in time linear in the text's
// length and allocates nothing but the message of the error it raises (and,
// on the MPFR backend, the powers of ten at their first use).
TExtended ParseNumber(std::string_view text, const TDecimalSeparator& separator);

}  // namespace gauss
