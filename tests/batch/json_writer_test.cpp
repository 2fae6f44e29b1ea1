// The JSON writer: its escapes by hand, and every character read back by an
// independent parser (nlohmann-json).
#include "batch/json_writer.h"

#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "batch/visible_text.h"
#include "core/utf8.h"

namespace gauss::batch {
namespace {

std::string Quoted(std::string_view text) {
  std::string out;
  AppendJsonString(out, text);
  return out;
}

TEST(JsonWriterTest, EscapesByHand) {
  struct TCase {
    std::string Text;
    std::string Json;
  };
  const TCase cases[] = {
      {"", R"("")"},
      {"plain 1,5 text", R"("plain 1,5 text")"},
      {"\"q\" a\\b /", R"("\"q\" a\\b /")"},
      {"\b\f\n\r\t", R"("\b\f\n\r\t")"},
      {std::string("\x00\x01\x1B\x1F", 4), R"("\u0000\u0001\u001b\u001f")"},
      {"\x7F", "\"\x7F\""},                                           // DEL is valid JSON text
      {"\u0080\u0085\u009B\u009F", R"("\u0080\u0085\u009b\u009f")"},  // the C1 controls
      {"\u00A0\u00E9\u066B\u202E\U0001F600", "\"\u00A0\u00E9\u066B\u202E\U0001F600\""},
      {"x\xC2", "\"x\xC2\""},  // a lone lead byte at the end is left alone
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Json);
    EXPECT_EQ(Quoted(c.Text), c.Json);
  }
}

TEST(JsonWriterTest, EveryCharacterReadsBack) {
  std::string all;
  for (char32_t c = 0; c < 0x110000; c += c < 0x800 ? 1 : 97) {
    if (c >= 0xD800 && c < 0xE000) continue;
    AppendUtf8(all, c);
  }
  EXPECT_EQ(nlohmann::json::parse(Quoted(all)).get<std::string>(), all);
}

TEST(JsonWriterTest, PutsCommasAndColonsBetweenMembers) {
  std::string out;
  TJsonWriter json(out);
  json.BeginObject();
  json.Key("a");
  json.Integer(-12);
  json.Key("b");
  json.BeginArray();
  json.EndArray();
  json.Key("c");
  json.BeginArray();
  json.String("x");
  json.BeginObject();
  json.EndObject();
  json.BeginArray();
  json.Integer(1);
  json.Integer(2);
  json.EndArray();
  json.EndArray();
  json.Key("d");
  json.RawValue([](std::string& raw) { raw += "[\"r\"]"; });
  json.EndObject();
  EXPECT_EQ(out, R"({"a":-12,"b":[],"c":["x",{},[1,2]],"d":["r"]})");
  EXPECT_EQ(nlohmann::json::parse(out).dump(), out);
}

TEST(VisibleTest, ShowsEveryCharacterThatCouldSteerATerminal) {
  struct TCase {
    std::string Text;
    std::string Shown;
    std::size_t Columns;
  };
  const TCase cases[] = {
      {"plain ASCII ~", "plain ASCII ~", 13},
      {"\t\x1B[2J\r\n", "\u2409\u241B[2J\u240D\u240A", 7},
      {std::string("\x00\x7F", 2), "\u2400\u2421", 2},
      {"\u0085\u009B", "\uFFFD\uFFFD", 2},
      {"a\u202Eb\u2066c\u2069\u200E\u200F\u061C\u202A\u202D",
       "a<U+202E>b<U+2066>c<U+2069><U+200E><U+200F><U+061C><U+202A><U+202D>", 3 + 8 * 8},
      {"\u00A0\u00E9\u066B\u20AC\U0001F600", "\u00A0\u00E9\u066B\u20AC\U0001F600", 5},
      {"\xFF\xC3(\xE2\x80", "\uFFFD\uFFFD(\uFFFD\uFFFD", 5},
      {"\xED\xA0\x80", "\uFFFD\uFFFD\uFFFD", 3},  // a surrogate is not UTF-8
      // Line and paragraph separators, and characters that hide between
      // digits: zero width space and joiners, word joiner, soft hyphen, the
      // byte order mark, a variation selector, a Hangul filler, a tag.
      {"1\u20285\u2029", "1<U+2028>5<U+2029>", 2 + 2 * 8},
      {"1\u200B5\u200C\u200D\u2060\u00AD\uFEFF\uFE0F\u3164",
       "1<U+200B>5<U+200C><U+200D><U+2060><U+00AD><U+FEFF><U+FE0F><U+3164>", 2 + 8 * 8},
      {"\U000E0041\U000E0001x", "<U+E0041><U+E0001>x", 9 + 9 + 1},
      // Their neighbours are shown as they are: a hair space, a hyphen, the
      // last Hangul syllable, the first character past the tags.
      {"\u200A\u2010\u00AC\uD7A3\U000E1000", "\u200A\u2010\u00AC\uD7A3\U000E1000", 5},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Shown);
    std::string out = "[";
    AppendVisible(out, c.Text);
    EXPECT_EQ(out, "[" + c.Shown);
    EXPECT_EQ(VisibleLength(c.Text), c.Columns);
  }
}

}  // namespace
}  // namespace gauss::batch
