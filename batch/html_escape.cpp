/*
 * Makes text displayable in HTML in one pass over its bytes, replacing markup characters and
 * controls and copying the rest, so other multi-byte characters pass through unchanged.
 */
#include "batch/html_escape.h"

#include "core/utf8.h"

namespace gauss::batch {

void AppendEscapedHtml(std::string& out, std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '&':
        out += "&amp;";
        continue;
      case '<':
        out += "&lt;";
        continue;
      case '>':
        out += "&gt;";
        continue;
      case '"':
        out += "&quot;";
        continue;
      case '\'':
        out += "&#39;";
        continue;
      default:
        break;
    }
    if (byte < 0x20 || byte == 0x7F) {
      // Tab (0x09) becomes U+2409; DEL lies outside that offset and needs its own code.
      AppendUtf8(out, byte == 0x7F ? char32_t{0x2421} : char32_t{0x2400} + byte);
    } else if (byte == 0xC2 && i + 1 < text.size() &&
               static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
               static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
      out += "\uFFFD";
      // Skips the second byte too, so C2 85 yields one U+FFFD.
      ++i;
    } else {
      out += c;
    }
  }
}

std::string EscapeHtml(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  AppendEscapedHtml(escaped, text);
  return escaped;
}

}  // namespace gauss::batch
