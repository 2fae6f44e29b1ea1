// The decimal separator: the one setting that number text depends on. It is a
// value that every conversion is given: the window takes the one of the
// user's locale at start and again whenever the desktop announces a settings
// change; the batch tool takes the locale's or the one it is told.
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

// The separator of the user's locale as the environment names it (LC_ALL, then
// LC_NUMERIC, then LANG), read without touching the process's global locale.
// The full stop when the locale cannot be loaded or its separator is not
// exactly one character.
TDecimalSeparator LocaleDecimalSeparator();

}  // namespace gauss
