// The grammar of a number in a cell, apart from its value: where in a text
// its sign, its digits and its exponent lie. ParseNumber computes the value
// from these parts in the extended format and the batch tool's exact reader
// computes it as a rational; both take the grammar from here, so the two
// accept and reject the same texts.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

#include "core/decimal_separator.h"

namespace gauss {

// The largest value that an exponent's digits may have: "1e4999" and
// "1e0004999" are number texts, "1e5000" and "0e5000" are not.
inline constexpr std::int64_t kLargestExponent = 4999;

// The parts of a number text, as views into the text.
struct TNumberTextParts {
  bool Negative = false;            // the sign was "-" (so also for "-0" and "-.")
  std::string_view IntegerDigits;   // before the separator, leading zeros kept; may be empty
  std::string_view FractionDigits;  // after the separator; empty also when there is none
  std::int64_t Exponent = 0;        // -4999 to 4999; 0 without an exponent or its digits
};

namespace number_grammar_detail {

inline bool IsDigit(char c) noexcept {
  return c >= '0' && c <= '9';
}

// Hands the run of digits that begins at p to sink and returns its end:
// eight bytes at a time where eight follow, since long texts are mostly
// digits. A byte is a digit when its high nibble is 3 and stays 3 after adding
// 6; a byte whose addition carries into its neighbour has the high nibble F
// and fails the word by itself, so the test holds in either byte order.
template <typename TDigitSink>
[[gnu::always_inline]] inline const char* ReadDigits(const char* p, const char* end,
                                                     TDigitSink& sink) {
  while (end - p >= 8) {
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    if (((word & 0xF0F0F0F0F0F0F0F0) | (((word + 0x0606060606060606) & 0xF0F0F0F0F0F0F0F0) >> 4)) !=
        0x3333333333333333)
      break;
    sink.AddEightDigits(p);
    p += 8;
  }
  for (; p != end && IsDigit(*p); ++p)
    sink.AddDigit(*p);
  return p;
}

// The text from first up to last (a part of one text).
inline std::string_view Between(const char* first, const char* last) noexcept {
  return {first, static_cast<std::size_t>(last - first)};
}

}  // namespace number_grammar_detail

// Reads text as [spaces][+|-][digits][separator digits][(E|e)[+|-]digits]
// [spaces]: only the space counts as a blank, the digits are "0" to "9", the
// separator is the one given (one to four UTF-8 bytes), at least one digit or
// the separator comes before the exponent, and the exponent's digits, as many
// as there are, have a value of at most kLargestExponent. Returns the parts,
// or nothing for any other text; it says nothing of the range of the value.
// Never fails and allocates nothing; runs in time linear in the text's length.
inline std::optional<TNumberTextParts> ScanNumberText(std::string_view text,
                                                      const TDecimalSeparator& separator) noexcept;

// The same, handing every integer and fraction digit, in their order, to sink
// while it reads them, so that a reader gathers the digits in the scanner's
// own pass: sink.AddEightDigits(p) for eight digits at p, where eight follow
// one another, and sink.AddDigit(c) for one. Digits reach the sink before the
// rest of the text is read, so also for a text that turns out to be no
// number. Throws what the sink throws, nothing else. Always inlined: every
// cell that is read goes through it, and a second pass over the digits or a
// call per text would cost ParseNumber a good part of its time.
template <typename TDigitSink>
[[gnu::always_inline]] inline std::optional<TNumberTextParts> ScanNumberText(
    std::string_view text, const TDecimalSeparator& separator, TDigitSink& sink) {
  const char* p = text.data();
  const char* const end = p + text.size();
  TNumberTextParts parts;
  while (p != end && *p == ' ')
    ++p;
  if (p != end && (*p == '+' || *p == '-')) parts.Negative = *p++ == '-';

  const char* digitsEnd = number_grammar_detail::ReadDigits(p, end, sink);
  parts.IntegerDigits = number_grammar_detail::Between(p, digitsEnd);
  p = digitsEnd;
  const std::string_view sep = separator.Utf8();
  const bool hasSeparator = sep.size() == 1
                                ? p != end && *p == sep[0]
                                : number_grammar_detail::Between(p, end).starts_with(sep);
  if (hasSeparator) {
    p += sep.size();
    digitsEnd = number_grammar_detail::ReadDigits(p, end, sink);
    parts.FractionDigits = number_grammar_detail::Between(p, digitsEnd);
    p = digitsEnd;
  }
  if (parts.IntegerDigits.empty() && !hasSeparator) return std::nullopt;

  if (p != end && (*p == 'E' || *p == 'e')) {
    ++p;
    bool negativeExponent = false;
    if (p != end && (*p == '+' || *p == '-')) negativeExponent = *p++ == '-';
    for (; p != end && number_grammar_detail::IsDigit(*p); ++p) {
      // Saturates just past the limit, so any number of digits is harmless.
      parts.Exponent =
          std::min<std::int64_t>(parts.Exponent * 10 + (*p - '0'), kLargestExponent + 1);
    }
    if (parts.Exponent > kLargestExponent) return std::nullopt;
    if (negativeExponent) parts.Exponent = -parts.Exponent;
  }
  while (p != end && *p == ' ')
    ++p;
  if (p != end) return std::nullopt;
  return parts;
}

inline std::optional<TNumberTextParts> ScanNumberText(std::string_view text,
                                                      const TDecimalSeparator& separator) noexcept {
  struct TNoSink {
    void AddEightDigits(const char*) noexcept {}
    void AddDigit(char) noexcept {}
  } sink;
  return ScanNumberText(text, separator, sink);
}

}  // namespace gauss
