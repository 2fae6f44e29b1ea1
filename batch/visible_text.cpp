#include "batch/visible_text.h"

#include <algorithm>
#include <charconv>
#include <cstddef>

#include "core/utf8.h"

namespace gauss::batch {

namespace {

// What AppendVisible does with one character of text.
enum class TShown {
  shPlain,     // the bytes as they are
  shPicture,   // a C0 control or DEL: its picture
  shReplaced,  // a C1 control or a byte that is not UTF-8: U+FFFD
  shCode,      // an invisible control (core/utf8.h): "<U+XXXX>"
};

struct TCharacter {
  TShown Shown;
  std::size_t Length;  // bytes of text it takes
  char32_t Code;       // for shPicture and shCode
};

constexpr bool IsPlainAscii(unsigned char byte) {
  return byte >= 0x20 && byte < 0x7F;
}

// The character at text[i], which is not plain ASCII.
TCharacter CharacterAt(std::string_view text, std::size_t i) {
  const auto lead = static_cast<unsigned char>(text[i]);
  if (lead < 0x80) return {TShown::shPicture, 1, lead == 0x7F ? char32_t{0x2421} : 0x2400u + lead};
  const std::optional<TUtf8Character> character = DecodeUtf8At(text, i);
  if (!character) return {TShown::shReplaced, 1, 0};
  const auto [code, length] = *character;
  if (code >= 0x80 && code <= 0x9F) return {TShown::shReplaced, length, 0};
  if (IsInvisibleControl(code)) return {TShown::shCode, length, code};
  return {TShown::shPlain, length, 0};
}

// "<U+202E>": the code in upper-case hex, at least four digits.
struct TCodeText {
  char Bytes[12];
  std::size_t Size;
  operator std::string_view() const noexcept { return {Bytes, Size}; }
};

TCodeText CodeText(char32_t code) noexcept {
  char hex[8];
  const auto end = std::to_chars(hex, hex + sizeof hex, static_cast<unsigned>(code), 16).ptr;
  TCodeText text{"<U+", 3};
  for (std::ptrdiff_t pad = 4 - (end - hex); pad > 0; --pad)
    text.Bytes[text.Size++] = '0';
  for (const char* c = hex; c != end; ++c)
    text.Bytes[text.Size++] = static_cast<char>(*c >= 'a' ? *c - 'a' + 'A' : *c);
  text.Bytes[text.Size++] = '>';
  return text;
}

// AppendVisible's loop; appendPlain(out, run) appends each run of plain
// ASCII as it is to be shown.
template <typename TAppendPlain>
void AppendShown(std::string& out, std::string_view text, TAppendPlain&& appendPlain) {
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t plain = i;
    while (plain < text.size() && IsPlainAscii(static_cast<unsigned char>(text[plain])))
      ++plain;
    appendPlain(out, text.substr(i, plain - i));
    if (plain == text.size()) return;
    const TCharacter c = CharacterAt(text, plain);
    switch (c.Shown) {
      case TShown::shPlain:
        out.append(text, plain, c.Length);
        break;
      case TShown::shPicture:
        AppendUtf8(out, c.Code);
        break;
      case TShown::shReplaced:
        out += "\uFFFD";
        break;
      case TShown::shCode:
        appendPlain(out, CodeText(c.Code));
        break;
    }
    i = plain + c.Length;
  }
}

}  // namespace

void AppendVisible(std::string& out, std::string_view text) {
  AppendShown(out, text, [](std::string& to, std::string_view run) { to += run; });
}

void AppendVisibleHtml(std::string& out, std::string_view text) {
  AppendShown(out, text, [](std::string& to, std::string_view run) {
    for (const char c : run) {
      switch (c) {
        case '&':
          to += "&amp;";
          break;
        case '<':
          to += "&lt;";
          break;
        case '>':
          to += "&gt;";
          break;
        case '"':
          to += "&quot;";
          break;
        case '\'':
          to += "&#39;";
          break;
        default:
          to += c;
      }
    }
  });
}

std::string VisibleText(std::string_view text) {
  std::string visible;
  AppendVisible(visible, text);
  return visible;
}

std::size_t VisibleLength(std::string_view text) noexcept {
  std::size_t length = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    if (IsPlainAscii(static_cast<unsigned char>(text[i]))) {
      ++length;
      ++i;
      continue;
    }
    const TCharacter c = CharacterAt(text, i);
    length += c.Shown == TShown::shCode ? std::string_view(CodeText(c.Code)).size() : 1;
    i += c.Length;
  }
  return length;
}

}  // namespace gauss::batch
