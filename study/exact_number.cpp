#include "study/exact_number.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <string>

namespace gauss::batch {

namespace {

// How many characters of digits begin with '0'.
std::size_t LeadingZeros(std::string_view digits) noexcept {
  const std::size_t first = digits.find_first_not_of('0');
  return first == std::string_view::npos ? digits.size() : first;
}

// The significant digits of parts: the integer and the fraction digits
// without the leading zeros of both together.
struct TSignificant {
  std::string_view Integer, Fraction;
  std::int64_t Count() const noexcept {
    return static_cast<std::int64_t>(Integer.size() + Fraction.size());
  }
};

TSignificant Significant(const TNumberTextParts& parts) noexcept {
  TSignificant digits{parts.IntegerDigits, parts.FractionDigits};
  digits.Integer.remove_prefix(LeadingZeros(digits.Integer));
  if (digits.Integer.empty()) digits.Fraction.remove_prefix(LeadingZeros(digits.Fraction));
  return digits;
}

// The power of ten that multiplies the significant digits read as an integer.
std::int64_t Scale(const TNumberTextParts& parts) noexcept {
  return parts.Exponent - static_cast<std::int64_t>(parts.FractionDigits.size());
}

void* ThrowingAllocate(std::size_t size) {
  void* block = std::malloc(size);
  if (block == nullptr) throw std::bad_alloc();
  return block;
}
void* ThrowingReallocate(void* block, std::size_t, std::size_t size) {
  void* moved = std::realloc(block, size);
  if (moved == nullptr) throw std::bad_alloc();
  return moved;
}
void Release(void* block, std::size_t) {
  std::free(block);
}

}  // namespace

std::int64_t ExactDigits(const TNumberTextParts& parts) noexcept {
  const std::int64_t significant = Significant(parts).Count();
  if (significant == 0) return 0;
  const std::int64_t scale = Scale(parts);
  // A x 10^scale with A of `significant` digits: max(significant + scale, 0)
  // digits before the separator, max(-scale, 0) after it.
  const std::int64_t before = std::max<std::int64_t>(significant + scale, 0);
  const std::int64_t after = std::max<std::int64_t>(-scale, 0);
  return before + after;
}

TExactReading ReadExactNumber(std::string_view text, const TDecimalSeparator& separator,
                              mpq_class& value) {
  const std::optional<TNumberTextParts> parts = ScanNumberText(text, separator);
  if (!parts) return TExactReading::erNoNumber;
  if (ExactDigits(*parts) > kLargestExactDigits) return TExactReading::erTooLong;

  // The integer A of the value A x 10^scale, from at most
  // kLargestExactDigits significant digits.
  const TSignificant significant = Significant(*parts);
  if (significant.Count() == 0) {
    value = 0;
    return TExactReading::erValue;
  }
  std::string digits;
  digits.reserve(static_cast<std::size_t>(significant.Count()));
  digits.append(significant.Integer).append(significant.Fraction);
  mpz_ptr numerator = mpq_numref(value.get_mpq_t());
  mpz_ptr denominator = mpq_denref(value.get_mpq_t());
  mpz_set_str(numerator, digits.c_str(), 10);
  if (parts->Negative) mpz_neg(numerator, numerator);
  const std::int64_t scale = Scale(*parts);
  mpz_ui_pow_ui(denominator, 10, static_cast<unsigned long>(scale < 0 ? -scale : scale));
  if (scale >= 0) {
    mpz_mul(numerator, numerator, denominator);
    mpz_set_ui(denominator, 1);
  } else {
    value.canonicalize();
  }
  return TExactReading::erValue;
}

std::optional<mpq_class> ReadExactNumber(std::string_view text,
                                         const TDecimalSeparator& separator) {
  mpq_class value;
  if (ReadExactNumber(text, separator, value) != TExactReading::erValue) return std::nullopt;
  return value;
}

void UseThrowingGmpAllocation() noexcept {
  mp_set_memory_functions(ThrowingAllocate, ThrowingReallocate, Release);
}

}  // namespace gauss::batch
