#include "core/decimal_separator.h"

#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <langinfo.h>
#include <locale.h>

#include "core/utf8.h"

namespace gauss {

namespace {

TDecimalSeparator& Current() {
  static TDecimalSeparator separator;
  return separator;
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
  if (text.empty() || text[0] == '\0' || FindInvalidUtf8(text) || CountCharacters(text) != 1)
    return std::nullopt;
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
