#include "core/utf8.h"

#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace gauss {
namespace {

TEST(FindInvalidUtf8Test, AcceptsWellFormedTextAndPointsAtTheFirstBadByte) {
  struct TCase {
    std::string Text;
    std::optional<std::size_t> Bad;
  };
  const TCase cases[] = {
      {"", std::nullopt},
      {"-1\t2,5\t3E-5", std::nullopt},
      {"Řešení", std::nullopt},
      {"1\u066B5", std::nullopt},           // two-byte Arabic decimal separator
      {"\u20AC \U0001F600", std::nullopt},  // three and four bytes
      {"\xEF\xBB\xBF"
       "1",
       std::nullopt},  // a byte order mark is a character like any other
      {std::string("a\0b", 3), std::nullopt},
      {"\xED\x9F\xBF", std::nullopt},      // U+D7FF, just below the surrogates
      {"\xF4\x8F\xBF\xBF", std::nullopt},  // U+10FFFF, the last character
      {"12\xFF", 2},
      {"\x80", 0},              // continuation byte without a lead
      {"ab\xC3", 2},            // sequence cut off by the line's end
      {"\xC3(", 0},             // lead followed by no continuation
      {"\xC0\xAE", 0},          // overlong "."
      {"\xC1\xBF", 0},          // overlong
      {"\xE0\x80\xAE", 0},      // overlong in three bytes
      {"\xF0\x80\x80\xAE", 0},  // overlong in four bytes
      {"x\xED\xA0\x80", 1},     // a surrogate
      {"\xF4\x90\x80\x80", 0},  // past U+10FFFF
      {"\xF5\x80\x80\x80", 0},
      {"\xE2\x82", 0},  // three-byte sequence cut short
      {"\xE2\x82\x41", 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.Text));
    EXPECT_EQ(FindInvalidUtf8(c.Text), c.Bad);
  }
}

TEST(DecodeUtf8AtTest, ReadsOneCharacterOrNothing) {
  struct TCase {
    std::string Text;
    std::size_t At;
    std::optional<char32_t> Code;
    std::size_t Length;
  };
  const TCase cases[] = {
      {"a", 0, U'a', 1},
      {"x\u00E9", 1, 0xE9, 2},        // C3 A9
      {"\u066B", 0, 0x066B, 2},       // D9 AB
      {"\u20AC!", 0, 0x20AC, 3},      // E2 82 AC
      {"\U0001F600", 0, 0x1F600, 4},  // F0 9F 98 80
      {"\xF4\x8F\xBF\xBF", 0, 0x10FFFF, 4},
      {"\xE2\x82", 0, std::nullopt, 0},      // cut short
      {"\x80", 0, std::nullopt, 0},          // a continuation byte
      {"\xC0\xAE", 0, std::nullopt, 0},      // overlong
      {"\xED\xA0\x80", 0, std::nullopt, 0},  // a surrogate
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Text);
    const std::optional<TUtf8Character> character = DecodeUtf8At(c.Text, c.At);
    ASSERT_EQ(character.has_value(), c.Code.has_value());
    if (!character) continue;
    EXPECT_EQ(character->Code, *c.Code);
    EXPECT_EQ(character->Length, c.Length);
  }
}

// The replacement of maximal subparts, with the examples of the Unicode
// Standard (chapter 3, "U+FFFD Substitution of Maximal Subparts").
TEST(ReplaceInvalidUtf8Test, OneReplacementForEachMaximalSubpart) {
  const std::string r = "\uFFFD";
  struct TCase {
    std::string Text;
    std::string Replaced;
  };
  const TCase cases[] = {
      {"", ""},
      {"Řešení \U0001F600", "Řešení \U0001F600"},
      // The standard's example: 61 F1 80 80 E1 80 C2 62 80 63 80 BF 64.
      {"\x61\xF1\x80\x80\xE1\x80\xC2\x62\x80\x63\x80\xBF\x64",
       "a" + r + r + r + "b" + r + "c" + r + r + "d"},
      // Its table of bytes that can begin no well-formed sequence:
      // C0 AF, E0 80 BF, F0 81 82 41, ED A0 80, F4 90 80 80, F5.
      {"\xC0\xAF", r + r},
      {"\xE0\x80\xBF", r + r + r},
      {"\xF0\x81\x82\x41", r + r + r + "A"},
      {"\xED\xA0\x80", r + r + r},
      {"\xF4\x90\x80\x80", r + r + r + r},
      {"\xF5", r},
      {"\xE2\x82x", r + "x"},        // cut short before a character
      {"ab\xF0\x9F\x98", "ab" + r},  // cut short by the end
      {"\xC2\x85", "\xC2\x85"},      // a C1 control is well formed
  };
  for (const TCase& c : cases)
    EXPECT_EQ(ReplaceInvalidUtf8(c.Text), c.Replaced) << c.Text;
}

TEST(CountCharactersTest, CountsCharactersNotBytes) {
  EXPECT_EQ(CountCharacters(""), 0u);
  EXPECT_EQ(CountCharacters("abc"), 3u);
  EXPECT_EQ(CountCharacters("\u0158e\u0161en\u00ED"), 6u);  // "Řešení"
  EXPECT_EQ(CountCharacters("\U0001F600\u066B"), 2u);
}

TEST(AppendUtf8Test, WritesEveryLengthAndReadsBack) {
  for (const char32_t c : {U'.', U'\u00B7', U'\u066B', U'\u2409', U'\U0001F600'}) {
    std::string utf8 = "x";
    AppendUtf8(utf8, c);
    EXPECT_EQ(FindInvalidUtf8(utf8), std::nullopt);
    EXPECT_EQ(CountCharacters(utf8), 2u);
  }
  std::string text;
  AppendUtf8(text, U'\u0158');
  AppendUtf8(text, U'\U0001F600');
  EXPECT_EQ(text, "\u0158\U0001F600");
}

}  // namespace
}  // namespace gauss
