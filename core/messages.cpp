#include "core/messages.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

#if GAUSS_NLS
#include <langinfo.h>
#include <libintl.h>
#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#endif

namespace gauss {

namespace {

#if GAUSS_NLS
constexpr const char* kDomain = "gauss4";

// The user's LC_MESSAGES (with a UTF-8 LC_CTYPE, so that the C library's own
// texts keep their letters), made the calling thread's while a text is looked
// up; null: English.
locale_t messagesLocale = nullptr;

bool IsFile(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The catalogues' folder: beside the running program's own folder, where the
// build tree and an installation under any prefix keep them, else the
// configured installation's.
std::string CatalogueFolder() {
  char program[PATH_MAX];
  const ssize_t length = ::readlink("/proc/self/exe", program, sizeof program - 1);
  if (length > 0) {
    std::string folder(program, static_cast<std::size_t>(length));
    folder.erase(folder.rfind('/') == std::string::npos ? 0 : folder.rfind('/'));
    folder += "/../share/locale";
    if (IsFile(folder + "/" GAUSS_CATALOGUE_PROBE)) return folder;
  }
  return GAUSS_LOCALEDIR;
}
#endif

// text with "%1" to "%9" replaced by the count arguments from first.
std::string FilledFrom(std::string_view text, const std::string_view* first, std::size_t count) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 1 < text.size()) {
      const char next = text[i + 1];
      if (next == '%') {
        out += '%';
        ++i;
        continue;
      }
      if (next >= '1' && next <= '9' && static_cast<std::size_t>(next - '1') < count) {
        out += first[next - '1'];
        ++i;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

}  // namespace

void UseUsersLanguage() noexcept {
#if GAUSS_NLS
  // The locale of messages as POSIX names it; C and POSIX speak English
  // whatever LANGUAGE says, as gettext has it, and then nothing is loaded at
  // all (a run under a tight address-space limit keeps its room).
  const char* name = "";
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') {
      name = value;
      break;
    }
  }
  if (*name == '\0' || std::strcmp(name, "C") == 0 || std::strcmp(name, "POSIX") == 0) return;
  try {
    const std::string folder = CatalogueFolder();
    if (::bindtextdomain(kDomain, folder.c_str()) == nullptr) return;
  } catch (...) {
    return;
  }
  ::bind_textdomain_codeset(kDomain, "UTF-8");
  // The user's messages with the user's characters where those are UTF-8,
  // as the program writes; else with C.UTF-8's.
  locale_t messages = ::newlocale(LC_MESSAGES_MASK | LC_CTYPE_MASK, "", nullptr);
  if (messages != nullptr && std::strcmp(::nl_langinfo_l(CODESET, messages), "UTF-8") != 0) {
    if (const locale_t utf8 = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", messages)) messages = utf8;
  }
  messagesLocale = messages;
#endif
}

const char* Tr(const char* msgid) noexcept {
#if GAUSS_NLS
  if (messagesLocale == nullptr || *msgid == '\0') return msgid;
  const locale_t previous = ::uselocale(messagesLocale);
  const char* text = ::dgettext(kDomain, msgid);
  ::uselocale(previous);
  return text;
#else
  return msgid;
#endif
}

std::string Filled(std::string_view text, std::initializer_list<std::string_view> arguments) {
  return FilledFrom(text, arguments.begin(), arguments.size());
}

std::string Filled(std::string_view text, const std::vector<std::string>& arguments) {
  std::string_view views[9];
  const std::size_t count = std::min<std::size_t>(arguments.size(), 9);
  for (std::size_t i = 0; i < count; ++i)
    views[i] = arguments[i];
  return FilledFrom(text, views, count);
}

TBilingual Bilingual(const char* msgid, std::initializer_list<std::string_view> arguments,
                     int errorCode) {
  if (errorCode == 0) return {Filled(msgid, arguments), Filled(Tr(msgid), arguments)};
  // The arguments with the error's text after them, in each language.
  std::string_view all[9];
  std::size_t count = 0;
  for (const std::string_view argument : arguments)
    if (count < 8) all[count++] = argument;
  const std::string english = std::strerror(errorCode);
  all[count] = english;
  std::string said = FilledFrom(msgid, all, count + 1);
  all[count] = ErrorText(errorCode);
  return {std::move(said), FilledFrom(Tr(msgid), all, count + 1)};
}

const char* ErrorText(int code) noexcept {
#if GAUSS_NLS
  if (messagesLocale != nullptr) return ::strerror_l(code, messagesLocale);
#endif
  return std::strerror(code);
}

}  // namespace gauss
