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
