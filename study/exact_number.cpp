#include "study/exact_number.h"

#include <cstdint>
#include <string>

#include "core/number_grammar.h"

namespace gauss::batch {

std::optional<mpq_class> ReadExactNumber(std::string_view text,
                                         const TDecimalSeparator& separator) {
  mpq_class value;
  if (!ReadExactNumber(text, separator, value)) return std::nullopt;
  return value;
}

bool ReadExactNumber(std::string_view text, const TDecimalSeparator& separator, mpq_class& value) {
  const std::optional<TNumberTextParts> parts = ScanNumberText(text, separator);
  if (!parts) return false;

  // The digits of the integer and the fraction, in order, without leading
  // zeros: the integer A of the value A x 10^(exponent - fraction digits).
  std::string digits;
  digits.reserve(parts->IntegerDigits.size() + parts->FractionDigits.size());
  digits.append(parts->IntegerDigits).append(parts->FractionDigits);
  digits.erase(0, digits.find_first_not_of('0'));
  if (digits.empty()) {
    value = 0;
    return true;
  }
  mpz_ptr numerator = mpq_numref(value.get_mpq_t());
  mpz_ptr denominator = mpq_denref(value.get_mpq_t());
  mpz_set_str(numerator, digits.c_str(), 10);
  if (parts->Negative) mpz_neg(numerator, numerator);
  const std::int64_t scale =
      parts->Exponent - static_cast<std::int64_t>(parts->FractionDigits.size());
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
