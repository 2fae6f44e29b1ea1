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

std::optional<mpq_class> ReadExactNumber(std::string_view text,
                                         const TDecimalSeparator& separator) {
  mpq_class value;
  if (!ReadExactNumber(text, separator, value)) return std::nullopt;
  return value;
}

bool ReadExactNumber(std::string_view text, const TDecimalSeparator& separator, mpq_class& value) {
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
  if (integerDigits == 0 && !hasSeparator) return false;

  std::int64_t exponent = 0;
  if (pos < size && (text[pos] == 'E' || text[pos] == 'e')) {
    ++pos;
    bool negativeExponent = false;
    if (pos < size && (text[pos] == '+' || text[pos] == '-')) negativeExponent = text[pos++] == '-';
    while (pos < size && IsDigit(text[pos]))
      exponent = std::min<std::int64_t>(exponent * 10 + (text[pos++] - '0'), kLargestExponent + 1);
    if (exponent > kLargestExponent) return false;
    if (negativeExponent) exponent = -exponent;
  }
  while (pos < size && text[pos] == ' ')
    ++pos;
  if (pos != size) return false;

  if (digits.empty()) {
    value = 0;
    return true;
  }
  mpz_ptr numerator = mpq_numref(value.get_mpq_t());
  mpz_ptr denominator = mpq_denref(value.get_mpq_t());
  mpz_set_str(numerator, digits.c_str(), 10);
  if (negative) mpz_neg(numerator, numerator);
  const std::int64_t scale = exponent - fractionDigits;
  mpz_ui_pow_ui(denominator, 10, static_cast<unsigned long>(scale < 0 ? -scale : scale));
  if (scale >= 0) {
    mpz_mul(numerator, numerator, denominator);
    mpz_set_ui(denominator, 1);
  } else {
    value.canonicalize();
  }
  return true;
}

}  // namespace gauss::batch
