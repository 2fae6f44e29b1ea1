#include "core/decimal_separator.h"

#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <langinfo.h>
#include <locale.h>

#include "core/utf8.h"

namespace gauss {

namespace {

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
    if (used == length && wide != 0) {
      std::string utf8;
      AppendUtf8(utf8, static_cast<char32_t>(wide));
      separator = TDecimalSeparator::FromUtf8(utf8);
    }
  }
  freelocale(locale);
  return separator.value_or(TDecimalSeparator());
}

}  // namespace gauss
