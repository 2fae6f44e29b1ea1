// Fuzz target for the exact reader and the texts of exact values. The first
// byte picks the separator and a number of digits (1 to 40), the rest is a
// cell's text. The exact reader must accept exactly the texts of the number
// grammar (those ParseNumber accepts among them), refuse exactly those whose
// value has more than kLargestExactDigits digits, and every text written of
// a value must read back by the same grammar: a fraction to the value
// itself, a rounded decimal to within half a unit of its last digit, with
// CorrectDigits agreeing.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "core/exceptions.h"
#include "core/number_grammar.h"
#include "core/number_text.h"
#include "study/exact_number.h"
#include "study/exact_reference.h"

namespace {

const char* const kSeparators[] = {".", ",", "\u066B", "'"};

[[noreturn]] void Fail(const std::string& what, std::string_view text) {
  std::fprintf(stderr, "%s: \"%.*s\"\n", what.c_str(),
               static_cast<int>(std::min<std::size_t>(text.size(), 200)), text.data());
  std::abort();
}

// The value of a text written of an exact value, read by the grammar;
// nothing when its exponent lies beyond the grammar's (a value below
// 1E-4999 or above 1E+4999 is written, but cannot be typed).
std::optional<mpq_class> ReadBack(std::string_view text,
                                  const gauss::TDecimalSeparator& separator) {
  mpq_class value;
  if (gauss::batch::ReadExactNumber(text, separator, value) == gauss::batch::TExactReading::erValue)
    return value;
  const std::size_t e = text.rfind('E');
  if (e != std::string_view::npos) {
    std::string_view exponent = text.substr(e + 1);
    if (exponent.starts_with('-') || exponent.starts_with('+')) exponent.remove_prefix(1);
    if (exponent.size() >= 4 && exponent > "4999" &&
        exponent.find_first_not_of("0123456789") == std::string_view::npos)
      return std::nullopt;
  }
  Fail("a written text does not read back", text);
}

// 2 |shown - exact| <= |exact| 10^(1 - digits): within half a unit of the
// last of digits significant digits.
bool WithinHalfUnit(const mpq_class& shown, const mpq_class& exact, int digits) {
  mpz_class power;
  mpz_ui_pow_ui(power.get_mpz_t(), 10, static_cast<unsigned long>(digits - 1));
  return 2 * abs(shown - exact) * power <= abs(exact);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const gauss::TDecimalSeparator separator =
      *gauss::TDecimalSeparator::FromUtf8(kSeparators[data[0] % std::size(kSeparators)]);
  const int digits = 1 + (data[0] >> 2) % 40;
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);

  using gauss::batch::TExactReading;
  mpq_class value = 7;
  const TExactReading reading = gauss::batch::ReadExactNumber(text, separator, value);
  const auto parts = gauss::ScanNumberText(text, separator);
  if ((reading == TExactReading::erNoNumber) != !parts) Fail("the grammars differ", text);
  if (parts && (reading == TExactReading::erTooLong) !=
                   (gauss::batch::ExactDigits(*parts) > gauss::batch::kLargestExactDigits))
    Fail("the limit is not kept", text);
  if (reading != TExactReading::erValue && value != 7)
    Fail("a refused text changed the value", text);
  bool parsed = true;
  try {
    gauss::ParseNumber(text, separator);
  } catch (const gauss::EConvertError&) {
    parsed = false;
  }
  if (parsed && reading == TExactReading::erNoNumber)
    Fail("ParseNumber reads what the exact reader does not", text);
  if (reading != TExactReading::erValue) return 0;

  // The exact text: a fraction "p/q" or a whole number reads back to the
  // value; a decimal with "…" is the value to 20 significant digits.
  const std::string exact = gauss::batch::ExactText(value, separator);
  constexpr std::string_view kEllipsis = "\u2026";
  if (exact.ends_with(kEllipsis)) {
    const auto rounded =
        ReadBack(std::string_view(exact).substr(0, exact.size() - kEllipsis.size()), separator);
    if (rounded && !WithinHalfUnit(*rounded, value, 20))
      Fail("the exact decimal is not the value: " + exact, text);
  } else if (const std::size_t slash = exact.find('/'); slash != std::string::npos) {
    const auto numerator = ReadBack(std::string_view(exact).substr(0, slash), separator);
    const auto denominator = ReadBack(std::string_view(exact).substr(slash + 1), separator);
    if (!numerator || !denominator || *numerator / *denominator != value)
      Fail("the fraction is not the value: " + exact, text);
  } else if (ReadBack(exact, separator) != value) {
    Fail("the whole number is not the value: " + exact, text);
  }

  const std::string rounded = gauss::batch::RoundedText(value, digits, separator);
  const std::optional<mpq_class> readBack = ReadBack(rounded, separator);
  if (!readBack) return 0;
  const mpq_class& shown = *readBack;
  if (!WithinHalfUnit(shown, value, digits)) Fail("the rounded text is off: " + rounded, text);
  const int correct = gauss::batch::CorrectDigits(shown, value);
  if (correct < 0 || correct > 15 || (shown == value && correct != 15) ||
      (value != 0 && correct < std::min(digits - 1, 15)))
    Fail("CorrectDigits " + std::to_string(correct) + " of " + rounded, text);
  return 0;
}
