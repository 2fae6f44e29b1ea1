// The decimal separator: the one setting that number text depends on. It is
// taken from the user's locale at start and again whenever the desktop
// announces a settings change; nothing else changes it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace gauss {

// One character, held as its UTF-8 bytes.
class TDecimalSeparator {
 public:
  // The full stop.
  TDecimalSeparator() : utf8_(".") {}

  // The separator for a text of exactly one character (one Unicode scalar
  // value, not NUL, as valid UTF-8); nothing for any other text.
  static std::optional<TDecimalSeparator> FromUtf8(std::string_view text);

  std::string_view Utf8() const { return utf8_; }
  friend bool operator==(const TDecimalSeparator&, const TDecimalSeparator&) = default;

 private:
  explicit TDecimalSeparator(std::string_view utf8) : utf8_(utf8) {}
  std::string utf8_;
};

// The separator in force; every conversion that is not given one uses it.
const TDecimalSeparator& DecimalSeparator();
void SetDecimalSeparator(const TDecimalSeparator& separator);

// The separator of the user's locale as the environment names it (LC_ALL, then
// LC_NUMERIC, then LANG), read without touching the process's global locale.
// The full stop when the locale cannot be loaded or its separator is not
// exactly one character.
TDecimalSeparator LocaleDecimalSeparator();

// Makes the locale's separator the one in force; called at start and on every
// settings change.
void ReadDecimalSeparator();

}  // namespace gauss
