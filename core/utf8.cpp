/*
 * Checks, decodes, encodes and repairs UTF-8, and classifies code points by fixed ranges.
 * FindInvalidUtf8 holds the rules of well-formedness: DecodeUtf8At asks it about one character's
 * bytes before extracting the code, and ReplaceInvalidUtf8 calls it again after each repair to
 * find the next fault. ReplaceInvalidUtf8 repeats the lead and second-byte ranges to measure a
 * broken sequence, so both sets must change together. No state is kept between calls.
 */
#include "core/utf8.h"

namespace gauss {

std::optional<std::size_t> FindInvalidUtf8(std::string_view text) noexcept {
  // Where char is signed, bytes from 0x80 up would be negative without the cast and pass for ASCII
  // below.
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  std::size_t i = 0;
  while (i < text.size()) {
    const unsigned char lead = byte(i);
    if (lead < 0x80) {
      ++i;
      continue;
    }
    // The lead byte fixes the length and the range of the second byte; the
    // narrowed ranges after E0, ED, F0 and F4 exclude the overlong forms,
    // the surrogates and everything past U+10FFFF.
    std::size_t length;
    unsigned char low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      if (lead == 0xE0) low = 0xA0;
      if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;
    } else {
      return i;
    }
    // The size test comes first, so a sequence cut off by the end is never read past it. The
    // offset returned is the lead's, not that of the byte that failed.
    if (i + 1 >= text.size() || byte(i + 1) < low || byte(i + 1) > high) return i;
    for (std::size_t k = 2; k < length; ++k)
      if (i + k >= text.size() || (byte(i + k) & 0xC0) != 0x80) return i;
    i += length;
  }
  return std::nullopt;
}

bool IsInvisibleControl(char32_t c) noexcept {
  // First and last code point of each run, in order.
  static constexpr char32_t kRuns[][2] = {
      {0x00AD, 0x00AD},   {0x034F, 0x034F},   {0x0600, 0x0605},   {0x061C, 0x061C},
      {0x06DD, 0x06DD},   {0x070F, 0x070F},   {0x0890, 0x0891},   {0x08E2, 0x08E2},
      {0x115F, 0x1160},   {0x17B4, 0x17B5},   {0x180B, 0x180F},   {0x200B, 0x200F},
      {0x2028, 0x202E},   {0x2060, 0x206F},   {0x3164, 0x3164},   {0xFE00, 0xFE0F},
      {0xFEFF, 0xFEFF},   {0xFFA0, 0xFFA0},   {0xFFF0, 0xFFFB},   {0x110BD, 0x110BD},
      {0x110CD, 0x110CD}, {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A},
      {0xE0000, 0xE0FFF},
  };
  if (c < kRuns[0][0]) return false;
  // Leaving early relies on the runs being ascending and disjoint: U+0700 passes 06DD, lies below
  // 070F and ends the search there.
  for (const auto& run : kRuns) {
    if (c < run[0]) return false;
    if (c <= run[1]) return true;
  }
  return false;
}

bool IsBidiControl(char32_t c) noexcept {
  return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
         (c >= 0x2066 && c <= 0x2069);
}

std::optional<TUtf8Character> DecodeUtf8At(std::string_view text, std::size_t i) noexcept {
  const auto lead = static_cast<unsigned char>(text[i]);
  if (lead < 0x80) return TUtf8Character{lead, 1};
  // The lead is not yet checked: a stray 0x80 gets length 2 here and is refused by FindInvalidUtf8
  // on the next line.
  const std::size_t length = lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  if (i + length > text.size() || FindInvalidUtf8(text.substr(i, length))) return std::nullopt;
  // The mask drops the length bits: for E2 82 AC, 0x7F >> 3 keeps 2, then the loop makes 0x82 and
  // 0x20AC.
  char32_t code = lead & (0x7Fu >> length);
  for (std::size_t k = 1; k < length; ++k)
    code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
  return TUtf8Character{code, length};
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    // Surrogates also take this branch: U+D800 becomes ED A0 80, which FindInvalidUtf8 rejects.
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::string ReplaceInvalidUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const std::optional<std::size_t> bad = FindInvalidUtf8(text.substr(i));
    if (!bad) {
      out.append(text, i, std::string_view::npos);
      break;
    }
    // bad counts from i, not from the start of text, because the search was given a substring.
    out.append(text, i, *bad);
    i += *bad;
    // The bytes of the begun character that still fit it go with the lead.
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    unsigned char low = 0x80, high = 0xBF;
    std::size_t length = 1;
    if (lead >= 0xC2 && lead <= 0xDF) length = 2;
    if (lead >= 0xE0 && lead <= 0xEF) length = 3;
    if (lead >= 0xF0 && lead <= 0xF4) length = 4;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
    // The lead is always consumed, so the outer loop advances. ED A0 80 takes one byte, as A0
    // exceeds 9F, and ends as three replacements.
    std::size_t taken = 1;
    while (taken < length && i + taken < text.size() &&
           byte(i + taken) >= (taken == 1 ? low : 0x80) &&
           byte(i + taken) <= (taken == 1 ? high : 0xBF))
      ++taken;
    out += "\xEF\xBF\xBD";
    i += taken;
  }
  return out;
}

}  // namespace gauss
