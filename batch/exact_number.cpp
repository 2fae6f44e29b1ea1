/*
 * Turns a typed number into an exact fraction without going through a double. One pass from left
 * to right gathers sign, digits and exponent, and the value is then built from an integer and a
 * power of ten.
 */
#include "batch/exact_number.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace gauss::batch {

namespace {

constexpr std::int64_t kLargestExponent = 4999;

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

// With "," as separator, "-1,50E1" gives digits 150, two fraction digits and exponent 1: scale -1,
// so -150/10 = -15.
std::optional<mpq_class> ReadExactNumber(std::string_view text,
                                         const TDecimalSeparator& separator) {
  const std::string_view sep = separator.Utf8();
  const std::size_t size = text.size();
  std::size_t pos = 0;
  while (pos < size && text[pos] == ' ')
    ++pos;

  bool negative = false;
  if (pos < size && (text[pos] == '+' || text[pos] == '-')) negative = text[pos++] == '-';

  // The digits of the integer and the fraction, in order, without leading
  // zeros: the integer A of the value A x 10^(exponent - fraction digits).
  std::string digits;
  const auto addDigit = [&digits](char c) {
    // Only the digit is dropped, not its place: "0,05" keeps "5" but counts two fraction digits.
    if (c != '0' || !digits.empty()) digits += c;
  };
  std::size_t integerDigits = 0;
  while (pos < size && IsDigit(text[pos])) {
    addDigit(text[pos++]);
    ++integerDigits;
  }
  bool hasSeparator = false;
  std::int64_t fractionDigits = 0;
  if (text.substr(pos).starts_with(sep)) {
    hasSeparator = true;
    pos += sep.size();
    while (pos < size && IsDigit(text[pos])) {
      addDigit(text[pos++]);
      ++fractionDigits;
    }
  }
  // A separator alone passes and reads as zero; "E5" does not.
  if (integerDigits == 0 && !hasSeparator) return std::nullopt;

  std::int64_t exponent = 0;
  if (pos < size && (text[pos] == 'E' || text[pos] == 'e')) {
    ++pos;
    bool negativeExponent = false;
    if (pos < size && (text[pos] == '+' || text[pos] == '-')) negativeExponent = text[pos++] == '-';
    // Clamping at 5000 keeps a long row of digits from overflowing.
    while (pos < size && IsDigit(text[pos]))
      exponent = std::min<std::int64_t>(exponent * 10 + (text[pos++] - '0'), kLargestExponent + 1);
    // Tested before the sign is applied, so E-5000 is refused like E5000.
    if (exponent > kLargestExponent) return std::nullopt;
    if (negativeExponent) exponent = -exponent;
  }
  while (pos < size && text[pos] == ' ')
    ++pos;
  if (pos != size) return std::nullopt;

  // Zeros leave no digits, and mpz_class throws on an empty string.
  if (digits.empty()) return mpq_class(0);
  mpz_class integer(digits, 10);
  if (negative) integer = -integer;
  const std::int64_t scale = exponent - fractionDigits;
  mpz_class power;
  mpz_ui_pow_ui(power.get_mpz_t(), 10, static_cast<unsigned long>(scale < 0 ? -scale : scale));
  mpq_class value;
  if (scale >= 0) {
    value = mpq_class(integer * power);
  } else {
    value = mpq_class(integer, power);
    // GMP expects fractions in lowest terms: 150/10 becomes 15/1.
    value.canonicalize();
  }
  return value;
}

}  // namespace gauss::batch
