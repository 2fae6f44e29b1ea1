#include "core/decimal_separator.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <initializer_list>
#include <langinfo.h>
#include <locale.h>
#include <utility>

#include "core/messages.h"
#include "core/utf8.h"

#ifdef __EMSCRIPTEN__
// WebAssembly has no locales: its C library takes any name for the C locale
// with UTF-8. The host says what the named locale holds instead (gauss4 for
// Node asks the machine's C library; a page has no locales), as the
// locale's decimal separator in UTF-8, its length in bytes returned; -1
// when there is no such locale, as newlocale says. locales is the folder
// LOCPATH names, where the C library looks first (null: none).
extern "C" int gauss_host_decimal_separator(const char* name, const char* locales, char* separator,
                                            int size);
#endif

namespace gauss {

namespace {

// The locale name that governs numbers, by the POSIX order of precedence,
// with the variable that gives it.
std::pair<const char*, const char*> NumericLocaleName() {
  for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') return {value, variable};
  }
  return {"C", ""};
}

}  // namespace

std::optional<TDecimalSeparator> TDecimalSeparator::FromUtf8(std::string_view text) {
  if (text.empty() || text[0] == '\0' || FindInvalidUtf8(text) || CountCharacters(text) != 1)
    return std::nullopt;
  return TDecimalSeparator(text);
}

TNumericLocale ReadNumericLocale() {
  const auto [name, variable] = NumericLocaleName();
  TNumericLocale result;
  result.Name = name;
  result.Variable = variable;
#ifdef __EMSCRIPTEN__
  char utf8[16];
  const int length = gauss_host_decimal_separator(name, std::getenv("LOCPATH"), utf8, sizeof utf8);
  if (length < 0) return result;
  result.Loaded = true;
  result.Separator = TDecimalSeparator::FromUtf8({utf8, static_cast<std::size_t>(length)})
                         .value_or(TDecimalSeparator());
  return result;
#else
  // Both the separator and the character set it is written in come from the
  // same locale, which is made the calling thread's for the decoding only.
  locale_t locale = newlocale(LC_CTYPE_MASK | LC_NUMERIC_MASK, name, nullptr);
  if (locale == nullptr) return result;
  result.Loaded = true;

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
  result.Separator = separator.value_or(TDecimalSeparator());
  return result;
#endif
}

TDecimalSeparator LocaleDecimalSeparator() {
  return ReadNumericLocale().Separator;
}

std::string RefusedSeparator(const TDecimalSeparator& separator, std::optional<char> delimiter) {
  // A separator is one well-formed character.
  const char32_t c = DecodeUtf8At(separator.Utf8(), 0)->Code;
  const auto in = [c](std::initializer_list<char32_t> set) {
    return std::find(set.begin(), set.end(), c) != set.end();
  };
  if (c >= '0' && c <= '9') return Msgid("a digit cannot be the decimal separator");
  if (c == 'e' || c == 'E')
    return Msgid("'e' and 'E' begin the exponent and cannot be the decimal separator");
  if (c == '+' || c == '-') return Msgid("a sign cannot be the decimal separator");
  // Unicode's White_Space characters (the controls among them are refused
  // as white space too).
  if (in({0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x20, 0x85, 0xA0, 0x1680, 0x2028, 0x2029, 0x202F, 0x205F,
          0x3000}) ||
      (c >= 0x2000 && c <= 0x200A))
    return Msgid("white space cannot be the decimal separator");
  if (c < 0x20 || (c >= 0x7F && c <= 0x9F))
    return Msgid("a control character cannot be the decimal separator");
  // A character that shows nothing would make "1,5" look like 15.
  if (IsInvisibleControl(c))
    return Msgid("an invisible or format character cannot be the decimal separator");
  if (delimiter && c == static_cast<unsigned char>(*delimiter))
    return std::string("the CSV delimiter '") + *delimiter +
           "' cannot also be the decimal separator";
  return "";
}

}  // namespace gauss
