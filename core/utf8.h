// UTF-8, the encoding of every text the core handles.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace gauss {

// The offset of the first byte in text that does not belong to a well-formed
// UTF-8 sequence (overlong forms, surrogates and values past U+10FFFF are
// not well formed); nothing when all of text is UTF-8. U+0000 is accepted.
// Never fails; allocates nothing.
std::optional<std::size_t> FindInvalidUtf8(std::string_view text) noexcept;

// The number of characters in well-formed UTF-8: the bytes that start one,
// that is every byte but the continuation bytes 0x80 to 0xBF, which is also
// what it counts in any other text. Never fails; allocates nothing.
inline std::size_t CountCharacters(std::string_view utf8) noexcept {
  std::size_t count = 0;
  for (const char c : utf8)
    count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return count;
}

// text with each maximal part of an ill-formed sequence replaced by U+FFFD:
// a byte that cannot begin a character, or a begun character cut short
// (E2 82 before "x" is one U+FFFD and the "x"). Well-formed text comes back
// as it is. Allocates the copy.
std::string ReplaceInvalidUtf8(std::string_view text);

// Appends the UTF-8 form of c, a Unicode scalar value (which is not checked).
// May allocate as out grows.
void AppendUtf8(std::string& out, char32_t c);

}  // namespace gauss
