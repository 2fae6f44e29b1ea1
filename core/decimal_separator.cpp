#include "core/decimal_separator.h"

#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <langinfo.h>
#include <locale.h>

namespace gauss {

namespace {

TDecimalSeparator& Current() {
  static TDecimalSeparator separator;
  return separator;
}

// Length of the UTF-8 sequence that starts with lead, or 0 for a byte that
// cannot start one.
int SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

std::string EncodeUtf8(char32_t c) {
  std::string out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

// The locale name that governs numbers, by the POSIX order of precedence.
const char* NumericLocaleName() {
  for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') return value;
  }
  return "C";
}

}  // namespace

std::optional<TDecimalSeparator> TDecimalSeparator::FromUtf8(std::string_view text) {
  if (text.empty()) return std::nullopt;
  const auto lead = static_cast<unsigned char>(text[0]);
  const int length = SequenceLength(lead);
  if (length == 0 || static_cast<std::size_t>(length) != text.size() || lead == 0)
    return std::nullopt;
  char32_t c = length == 1 ? lead : lead & (0x7F >> length);
  for (int i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[i]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    c = (c << 6) | (next & 0x3F);
  }
  // Overlong forms, surrogates and values past U+10FFFF are not characters.
  const bool overlong = (length == 3 && c < 0x800) || (length == 4 && c < 0x10000);
  if (overlong || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) return std::nullopt;
  return TDecimalSeparator(text);
}

const TDecimalSeparator& DecimalSeparator() {
  return Current();
}

void SetDecimalSeparator(const TDecimalSeparator& separator) {
  Current() = separator;
}

TDecimalSeparator LocaleDecimalSeparator() {
  // Both the separator and the character set it is written in come from the
  // same locale, which is made the calling thread's for the decoding only.
  locale_t locale = newlocale(LC_CTYPE_MASK | LC_NUMERIC_MASK, NumericLocaleName(), nullptr);
  if (locale == nullptr) return {};

  std::optional<TDecimalSeparator> separator;
  const char* radix = nl_langinfo_l(RADIXCHAR, locale);
  if (radix != nullptr && *radix != '\0') {
    const locale_t previous = uselocale(locale);
    std::mbstate_t state{};
    wchar_t wide = 0;
    const std::size_t length = std::strlen(radix);
    const std::size_t used = std::mbrtowc(&wide, radix, length, &state);
    uselocale(previous);
    if (used == length && wide != 0)
      separator = TDecimalSeparator::FromUtf8(EncodeUtf8(static_cast<char32_t>(wide)));
  }
  freelocale(locale);
  return separator.value_or(TDecimalSeparator());
}

void ReadDecimalSeparator() {
  SetDecimalSeparator(LocaleDecimalSeparator());
}

}  // namespace gauss
