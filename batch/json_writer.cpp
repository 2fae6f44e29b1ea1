/*
 * Writes JSON straight into the caller's string. Values and keys pass through BeforeValue, which
 * decides on the comma from the nesting depth, one bit per depth and whether a key was just
 * written. Strings are copied in runs between the bytes that need an escape.
 */
#include "batch/json_writer.h"

#include <array>
#include <charconv>

namespace gauss::batch {

namespace {

// Bytes that may need an escape: the C0 controls, the quote, the backslash
// and 0xC2, which leads the two-byte forms of U+0080 to U+00BF.
constexpr std::array<bool, 256> kSpecial = [] {
  std::array<bool, 256> special{};
  for (int byte = 0; byte < 0x20; ++byte)
    special[static_cast<std::size_t>(byte)] = true;
  special['"'] = special['\\'] = special[0xC2] = true;
  return special;
}();

void AppendUnicodeEscape(std::string& out, unsigned code) {
  constexpr std::string_view kHex = "0123456789abcdef";
  out += "\\u00";
  out += kHex[(code >> 4) & 0xF];
  out += kHex[code & 0xF];
}

}  // namespace

void AppendJsonString(std::string& out, std::string_view text) {
  out += '"';
  std::size_t plain = 0;  // text[plain, i) is still to be copied
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (!kSpecial[byte]) continue;
    if (byte == 0xC2) {
      // U+0080 to U+009F; U+00A0 and above stay as they are.
      const bool c1 = i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) <= 0x9F &&
                      static_cast<unsigned char>(text[i + 1]) >= 0x80;
      // The byte stays in the pending run and is copied with it later.
      if (!c1) continue;
      out.append(text, plain, i - plain);
      // After 0xC2 the second byte equals the code point: C2 85 is U+0085.
      AppendUnicodeEscape(out, static_cast<unsigned char>(text[i + 1]));
      plain = i + 2;
      ++i;
      continue;
    }
    out.append(text, plain, i - plain);
    plain = i + 1;
    switch (byte) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        AppendUnicodeEscape(out, byte);
    }
  }
  out.append(text, plain, text.size() - plain);
  out += '"';
}

// The comma belongs before a key, not before its value. In {"a":1,"b":2} Key("b") finds the bit
// set and writes it, while 2 only clears afterKey_. At depth 0 no comma is written.
void TJsonWriter::BeforeValue() {
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  if (depth_ > 0) {
    const std::uint32_t bit = std::uint32_t{1} << depth_;
    if (nonEmpty_ & bit) out_ += ',';
    nonEmpty_ |= bit;
  }
}

void TJsonWriter::Open(char bracket) {
  BeforeValue();
  out_ += bracket;
  ++depth_;
  // Clears what an earlier container at this depth left, or [[1],[2]] would get a comma before the
  // 2.
  nonEmpty_ &= ~(std::uint32_t{1} << depth_);
}

void TJsonWriter::Close(char bracket) {
  out_ += bracket;
  // The parent's bit was set in Open, so its next member gets a comma.
  --depth_;
}

void TJsonWriter::Key(std::string_view name) {
  BeforeValue();
  AppendJsonString(out_, name);
  out_ += ':';
  afterKey_ = true;
}

void TJsonWriter::String(std::string_view text) {
  BeforeValue();
  AppendJsonString(out_, text);
}

void TJsonWriter::Integer(long long value) {
  BeforeValue();
  // The longest value, -9223372036854775808, takes 20 characters, so to_chars has room.
  char digits[24];
  out_.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

void TJsonWriter::Bool(bool value) {
  BeforeValue();
  out_ += value ? "true" : "false";
}

void TJsonWriter::Null() {
  BeforeValue();
  out_ += "null";
}

}  // namespace gauss::batch
