#include "core/number_text.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string>

#include "core/decimal_rounding.h"
#include "core/exceptions.h"
#include "core/number_grammar.h"
#include "core/utf8.h"

namespace gauss {

namespace {

// The first rounding keeps three guard digits (kGuardedDigits); only the 16th
// decides the second rounding, so a value whose exact expansion is just below
// a 5 in the 16th place can still round up (1.500653042166744999... ->
// "1.50065304216675").
constexpr int kFormatDigits = 15;

// Decimal exponent range of the general format's fixed notation: 0.d1d2... x
// 10^N is written without an exponent for -3 <= N <= 15.
constexpr int kFixedLow = -3;
constexpr int kFixedHigh = 15;

// From 10^-5120 on, the three scaling factors cannot express the power.
constexpr std::int64_t kVanishingScale = -5120;

// The message buffer of the conversion error holds 4096 characters.
constexpr std::size_t kMessageLimit = 4096;

[[noreturn]] void RejectText(std::string_view text) {
  static constexpr std::string_view kPrefix = "'";
  static constexpr std::string_view kSuffix = "' is not a valid floating point value";
  if (kPrefix.size() + CountCharacters(text) + kSuffix.size() > kMessageLimit)
    throw EConvertError("Format result longer than 4096 characters");
  std::string message;
  message.reserve(kPrefix.size() + text.size() + kSuffix.size());
  message.append(kPrefix).append(text).append(kSuffix);
  throw EConvertError(message);
}

// The integer formed from all digits in their order. While it stays below
// 2^64 every step of "A * 10 + digit" is exact, so it is gathered in an
// integer and handed to TExtended only when it outgrows one.
class TDigitAccumulator {
 public:
  void Add(int digit) {
    if (!extended_) {
      const auto exactDigit = static_cast<std::uint64_t>(digit);
      if (exact_ <= (std::numeric_limits<std::uint64_t>::max() - exactDigit) / 10) {
        exact_ = exact_ * 10 + exactDigit;
        return;
      }
      value_ = TExtended::FromInteger(exact_);
      extended_ = true;
    }
    value_ = value_ * TExtended(10.0) + TExtended(static_cast<double>(digit));
  }
  // The digit sink of ScanNumberText. A below 10^19 cannot overflow the
  // integer, so the first nineteen significant digits are added without that
  // check, eight at a time where eight follow.
  void AddEightDigits(const char* eight) {
    if (uncheckedLeft_ < 8) {
      for (const char* p = eight; p != eight + 8; ++p)
        AddDigit(*p);
      return;
    }
    std::uint64_t word;
    std::memcpy(&word, eight, sizeof word);
    if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
    exact_ = exact_ * 100000000 + ValueOfEightDigits(word);
    uncheckedLeft_ -= 8;
  }
  void AddDigit(char c) {
    const int digit = c - '0';
    if (uncheckedLeft_ > 0) {
      exact_ = exact_ * 10 + static_cast<std::uint64_t>(digit);
      uncheckedLeft_ -= exact_ != 0;  // leading zeros leave A at zero
    } else {
      Add(digit);
    }
  }
  TExtended Value() const { return extended_ ? value_ : TExtended::FromInteger(exact_); }

 private:
  // The value of eight digits, first byte lowest, combined pairwise.
  static std::uint64_t ValueOfEightDigits(std::uint64_t word) {
    word -= 0x3030303030303030;
    word = (word * 10 + (word >> 8)) & 0x00FF00FF00FF00FF;
    word = (word * 100 + (word >> 16)) & 0x0000FFFF0000FFFF;
    return (word * 10000 + (word >> 32)) & 0x00000000FFFFFFFF;
  }

  std::uint64_t exact_ = 0;
  int uncheckedLeft_ = 19;  // significant digits that may still be added unchecked
  bool extended_ = false;
  TExtended value_;
};

// value x 10^n, by the three rounded factors 10^(k mod 32), 10^(32 (k/32 mod
// 16)) and 10^(512 (k/512)) with k = |n| < 5120, each applied by one rounded
// multiplication (n > 0) or division (n < 0).
//
// The powers up to 10^19 are integers below 2^64, so the rounded factor is
// the exact power; they are kept here, where the usual fraction of a few
// digits finds them without a call.
constexpr std::array<TExtended, 20> kExactPowers = [] {
  std::array<TExtended, 20> powers;
  std::uint64_t power = 1;
  for (TExtended& p : powers) {
    p = TExtended::FromInteger(power);
    power *= 10;
  }
  return powers;
}();

TExtended ScaleByPowerOfTen(TExtended value, std::int64_t n) {
  const int k = static_cast<int>(n < 0 ? -n : n);
  if (k < static_cast<int>(kExactPowers.size())) {
    const TExtended factor = kExactPowers[static_cast<std::size_t>(k)];
    return n > 0 ? value * factor : value / factor;
  }
  const int middle = (k / 32) % 16;
  const int large = k / 512;
  const auto apply = [n](TExtended v, TExtended factor) { return n > 0 ? v * factor : v / factor; };
  value = apply(value, TExtended::PowerOfTen(k % 32));
  if (middle != 0) value = apply(value, TExtended::PowerOfTen(32 * middle));
  if (large != 0) value = apply(value, TExtended::PowerOfTen(512 * large));
  return value;
}

}  // namespace

char* FormatNumberTo(char* out, double value, const TDecimalSeparator& separator) noexcept {
  const auto put = [&out](std::string_view text) {
    for (const char c : text)
      *out++ = c;
  };
  const auto zeros = [&out](int count) {
    for (; count > 0; --count)
      *out++ = '0';
  };
  if (std::isnan(value)) {
    put("NAN");
    return out;
  }
  if (std::isinf(value)) {
    put("INF");
    return out;
  }
  if (value == 0) {
    *out++ = '0';
    return out;
  }

  // First rounding: the exact magnitude to 18 significant digits, ties to even.
  TGuardedDecimal guarded = RoundToGuardedDigits(value);
  char* const digits = guarded.Digits.data();
  int n = guarded.Exponent;  // the magnitude is 0.d1d2... x 10^n

  // Second rounding: to 15 digits by the 16th digit alone.
  if (digits[kFormatDigits] >= '5') {
    int i = kFormatDigits - 1;
    while (i >= 0 && digits[i] == '9')
      digits[i--] = '0';
    if (i >= 0) {
      ++digits[i];
    } else {
      digits[0] = '1';
      ++n;
    }
  }
  int k = kFormatDigits;
  while (digits[k - 1] == '0')
    --k;

  if (value < 0) *out++ = '-';
  const std::string_view significant(digits, static_cast<std::size_t>(k));
  const std::string_view sep = separator.Utf8();
  if (n >= kFixedLow && n <= kFixedHigh) {
    if (n >= 1) {
      if (k <= n) {
        put(significant);
        zeros(n - k);
      } else {
        put(significant.substr(0, static_cast<std::size_t>(n)));
        put(sep);
        put(significant.substr(static_cast<std::size_t>(n)));
      }
    } else {
      *out++ = '0';
      put(sep);
      zeros(-n);
      put(significant);
    }
  } else {
    *out++ = significant[0];
    if (k > 1) {
      put(sep);
      put(significant.substr(1));
    }
    *out++ = 'E';
    out = std::to_chars(out, out + 8, n - 1).ptr;
  }
  return out;
}

std::string FormatNumber(double value, const TDecimalSeparator& separator) {
  char text[kMaxNumberTextBytes];
  return std::string(text, FormatNumberTo(text, value, separator));
}

TExtended ParseNumber(std::string_view text, const TDecimalSeparator& separator) {
  TDigitAccumulator digits;
  const std::optional<TNumberTextParts> parts = ScanNumberText(text, separator, digits);
  if (!parts) RejectText(text);

  TExtended value = digits.Value();
  if (!value.IsFinite()) RejectText(text);
  const std::int64_t scale =
      parts->Exponent - static_cast<std::int64_t>(parts->FractionDigits.size());
  if (scale <= kVanishingScale) {
    value = TExtended();
  } else if (scale != 0) {
    value = ScaleByPowerOfTen(value, scale);
    if (!value.IsFinite()) RejectText(text);
  }
  return parts->Negative ? -value : value;
}

}  // namespace gauss
