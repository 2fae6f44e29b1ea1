// The decimal separator: the one setting that number text depends on. It is a
// value that every conversion is given: the window takes the one of the
// user's locale at start and again whenever the desktop announces a settings
// change; the batch tool takes the locale's or the one it is told.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace gauss {

// One character, held as its UTF-8 bytes. Those at most four bytes lie in the
// string's in-place buffer, so making or copying a separator never allocates.
class TDecimalSeparator {
 public:
  // The full stop.
  TDecimalSeparator() : utf8_(".") {}

  // The separator for a text of exactly one character (one Unicode scalar
  // value, not NUL, as valid UTF-8); nothing for any other text. Never fails.
  static std::optional<TDecimalSeparator> FromUtf8(std::string_view text);

  // The one to four bytes of the character.
  std::string_view Utf8() const noexcept { return utf8_; }
  friend bool operator==(const TDecimalSeparator&, const TDecimalSeparator&) = default;

 private:
  explicit TDecimalSeparator(std::string_view utf8) : utf8_(utf8) {}
  std::string utf8_;
};

// The locale that governs numbers, as the environment names it (the first of
// LC_ALL, LC_NUMERIC and LANG that is set and not empty), and what it gives.
struct TNumericLocale {
  std::string Name;      // "C" when none of the variables is set
  std::string Variable;  // the variable that named it; empty for the default "C"
  bool Loaded = false;   // false: no such locale is installed (or the name is bad)
  // The locale's separator; the full stop when the locale cannot be loaded or
  // its separator is not exactly one character.
  TDecimalSeparator Separator;
};

// Reads the user's locale without touching the process's global locale (the
// calling thread's is borrowed for the decoding and given back). Never fails:
// a locale that cannot be loaded gives Loaded false and the full stop.
// Allocates the names.
TNumericLocale ReadNumericLocale();

// Why separator cannot be the decimal separator of a run whose CSV delimiter
// is delimiter (nullopt: TSV, or detected per file), as the end of a sentence
// ("a digit cannot be the decimal separator"); empty when it can. Refused are
// the characters a number already uses (digits, "e", "E", "+", "-"), white
// space, control characters, invisible and format characters
// (IsInvisibleControl in core/utf8.h: U+200B, U+FEFF, U+00AD, ...) and the
// delimiter: with any of them a text would read back as another number, or
// not at all, or look like another. Throws nothing but std::bad_alloc, for
// the text. The texts are English (the command line's catalogue translates
// them: RefusedSeparatorText in cli/options.h).
std::string RefusedSeparator(const TDecimalSeparator& separator, std::optional<char> delimiter);

// ReadNumericLocale().Separator.
TDecimalSeparator LocaleDecimalSeparator();

}  // namespace gauss
