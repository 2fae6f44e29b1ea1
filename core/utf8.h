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

// One character of UTF-8 text: its code and how many bytes it takes.
struct TUtf8Character {
  char32_t Code = 0;
  std::size_t Length = 0;
};

// The character that begins at text[i] (i < text.size()); nothing when the
// bytes from there on do not begin with a well-formed sequence. Never fails;
// allocates nothing.
std::optional<TUtf8Character> DecodeUtf8At(std::string_view text, std::size_t i) noexcept;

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

// Whether c shows nothing of itself and yet changes how the text around it
// shows or reads: the bidirectional controls (U+061C, U+200E, U+200F, U+202A
// to U+202E, U+2066 to U+2069), which reorder the rest of a line; the line
// and paragraph separators U+2028 and U+2029, which break it; and every other
// invisible format character: Unicode's general category Cf (U+00AD soft
// hyphen, U+200B zero width space, U+2060 word joiner, U+FEFF, the tags
// U+E0001 and U+E0020 to U+E007F, ...) and its default-ignorable code points
// (the blank fillers U+115F, U+1160, U+3164 and U+FFA0, U+034F, the
// variation selectors, U+E0000 to U+E0FFF), as of Unicode 15. Neither fails
// nor allocates.
bool IsInvisibleControl(char32_t c) noexcept;
// Whether c is one of the bidirectional controls above.
bool IsBidiControl(char32_t c) noexcept;

// Appends the UTF-8 form of c, a Unicode scalar value (which is not checked).
// May allocate as out grows.
void AppendUtf8(std::string& out, char32_t c);

}  // namespace gauss
