// The command-line tools' own words in the user's language: their messages on
// standard error, their warnings and their --help, looked up in the gettext
// catalogue of the domain "gauss4" (English is the text looked up, po/ holds
// the translations). The user chooses as with any GNU program: LANGUAGE (a
// list such as "cs:en"), else LC_ALL, LC_MESSAGES or LANG; a locale of "C" or
// "POSIX", or one that is not installed, gives English.
//
// Only the calling thread's locale is changed, and only while a text is
// looked up: the process keeps the C locale, so that the reports (text, JSON,
// HTML, sheets), which programs read and tests compare, stay the same bytes
// in every language, system error texts (strerror) in them included.
//
// A build without libintl (the WebAssembly one) gives English everywhere.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace gauss {

// Marks msgid for the catalogue where it is kept before it is shown (a
// table, a constant); Tr translates it then. Returns msgid.
constexpr const char* Msgid(const char* msgid) noexcept {
  return msgid;
}

// Reads the user's choice of language and finds the catalogue: the one of
// the build tree or installation the running program belongs to
// (<program's folder>/../share/locale), else the one of the configured
// installation. Call it once, before any thread starts; without it Tr gives
// English. Never fails: whatever is missing gives English.
void UseUsersLanguage() noexcept;

// msgid in the user's language; msgid itself where the catalogue has no
// translation. The text lives as long as the program. Never fails.
const char* Tr(const char* msgid) noexcept;

// text with "%1" to "%9" each replaced by the argument of that number
// (counted from 1); "%%" is one "%". Any other "%" stays as it is. Throws
// only std::bad_alloc.
std::string Filled(std::string_view text, std::initializer_list<std::string_view> arguments);
std::string Filled(std::string_view text, const std::vector<std::string>& arguments);

// A message in both the languages it is said in: English for a report (the
// HTML page's last words, a class table), which is the same in every
// language, and the user's for standard error.
struct TBilingual {
  std::string English;
  std::string Local;
};

// msgid filled with arguments (Filled) in English and in the user's
// language; with errorCode not 0, strerror's text of it is one argument more
// (the last placeholder), std::strerror's in English and ErrorText's in the
// user's language. Throws only std::bad_alloc.
TBilingual Bilingual(const char* msgid, std::initializer_list<std::string_view> arguments = {},
                     int errorCode = 0);

// strerror(code) in the user's language (the C library's own catalogue), for
// a message; a report keeps std::strerror's English. The text may change at
// the thread's next call. Never fails.
const char* ErrorText(int code) noexcept;

}  // namespace gauss
