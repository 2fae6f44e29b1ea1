/*
 * Checks which texts ScanNumberText takes for a number, how it splits them, and which digits it
 * hands on while scanning. Tables of texts run through two forms of the call: one returns the
 * sign, the digit runs and the exponent, or nothing for a text it rejects; the other also feeds a
 * sink digit by digit or eight at a time. The tests look at characters and leave the number's
 * value out, so leading and trailing zeros count.
 */
#include "core/number_grammar.h"

#include <cstdint>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace gauss {
namespace {

// Dereferences the optional unchecked, so a case may name only a separator that FromUtf8 accepts.
TDecimalSeparator Separator(const char* utf8) {
  return *TDecimalSeparator::FromUtf8(utf8);
}

// Every part is read off the text by hand.
TEST(NumberGrammarTest, SplitsEveryShapeOfNumberText) {
  // The defaults describe a text with no sign, digits or exponent, so a case names just what
  // differs. Text is a std::string because one case is built from forty zeros.
  struct TCase {
    std::string Text;
    const char* Separator = ".";
    bool Negative = false;
    std::string_view IntegerDigits = "";
    std::string_view FractionDigits = "";
    std::int64_t Exponent = 0;
  };
  // A separator alone is enough, with no digit on either side. An "e" with no digits after it
  // counts as exponent 0. The exponent's size is limited by value, not by length: 0004999 passes
  // like 4999.
  const TCase cases[] = {
      {.Text = "125", .IntegerDigits = "125"},
      {.Text = "00125", .IntegerDigits = "00125"},
      {.Text = "125.000", .IntegerDigits = "125", .FractionDigits = "000"},
      {.Text = "  -2.5  ", .Negative = true, .IntegerDigits = "2", .FractionDigits = "5"},
      {.Text = "+3", .IntegerDigits = "3"},
      {.Text = ".5", .FractionDigits = "5"},
      {.Text = "5.", .IntegerDigits = "5"},
      {.Text = "."},
      {.Text = "-.", .Negative = true},
      {.Text = "-0", .Negative = true, .IntegerDigits = "0"},
      {.Text = "1e3", .IntegerDigits = "1", .Exponent = 3},
      {.Text = "1E+3", .IntegerDigits = "1", .Exponent = 3},
      {.Text = "2.5e-3", .IntegerDigits = "2", .FractionDigits = "5", .Exponent = -3},
      {.Text = "1e", .IntegerDigits = "1"},
      {.Text = "1e+", .IntegerDigits = "1"},
      {.Text = "1E-", .IntegerDigits = "1"},
      // The separator comes before the exponent, so something does.
      {.Text = ".e5", .Exponent = 5},
      {.Text = "0e4999", .IntegerDigits = "0", .Exponent = 4999},
      {.Text = "1e-4999", .IntegerDigits = "1", .Exponent = -4999},
      {.Text = "1e0004999", .IntegerDigits = "1", .Exponent = 4999},
      {.Text = "1e" + std::string(40, '0') + "7", .IntegerDigits = "1", .Exponent = 7},
      {.Text = "1,5", .Separator = ",", .IntegerDigits = "1", .FractionDigits = "5"},
      {.Text = "1\u066b25", .Separator = "\u066b", .IntegerDigits = "1", .FractionDigits = "25"},
      {.Text = "1\u066b", .Separator = "\u066b", .IntegerDigits = "1"},
      // Runs of eight digits and more, ended by each kind of byte that can
      // follow a digit.
      {.Text = "12345678", .IntegerDigits = "12345678"},
      {.Text = "  12345678  ", .IntegerDigits = "12345678"},
      {.Text = "1234567.8", .IntegerDigits = "1234567", .FractionDigits = "8"},
      {.Text = "12345678901234567890.12345678e-12",
       .IntegerDigits = "12345678901234567890",
       .FractionDigits = "12345678",
       .Exponent = -12},
      {.Text = "-0.0000000000000000001234567890123E+00015",
       .Negative = true,
       .IntegerDigits = "0",
       .FractionDigits = "0000000000000000001234567890123",
       .Exponent = 15},
      {.Text = "123456789\u066b987654321",
       .Separator = "\u066b",
       .IntegerDigits = "123456789",
       .FractionDigits = "987654321"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE("'" + c.Text + "'");
    const std::optional<TNumberTextParts> parts = ScanNumberText(c.Text, Separator(c.Separator));
    // Stops the test here on a rejected text, since the lines below dereference the optional.
    ASSERT_TRUE(parts);
    EXPECT_EQ(parts->Negative, c.Negative);
    EXPECT_EQ(parts->IntegerDigits, c.IntegerDigits);
    EXPECT_EQ(parts->FractionDigits, c.FractionDigits);
    // The exponent stays as written, not shifted by the fraction digits: "2.5e-3" gives -3, not
    // the -4 of 25e-4.
    EXPECT_EQ(parts->Exponent, c.Exponent);
  }
}

TEST(NumberGrammarTest, RejectsEveryOtherText) {
  struct TCase {
    std::string Text;
    const char* Separator = ".";
  };
  // Spaces pass only at the two ends, and a tab or line feed not even there. An exponent of 5000
  // is refused even where the digits are zero. U+066B is D9 AB in UTF-8, hence the lone \xD9. Some
  // literals are split in two because a hex escape would otherwise swallow the digit after it.
  const TCase cases[] = {
      {.Text = ""},
      {.Text = "   "},
      {.Text = "+"},
      {.Text = "-"},
      {.Text = "e5"},
      {.Text = "-E5"},
      {.Text = "abc"},
      {.Text = "INF"},
      {.Text = "NAN"},
      {.Text = "0x10"},
      {.Text = "\t1"},
      {.Text = "1\t"},
      {.Text = "1\n"},
      {.Text = "1 000"},
      {.Text = "- 5"},
      {.Text = "1 e5"},
      {.Text = "1e 5"},
      {.Text = "1 .5"},
      {.Text = "1. 5"},
      {.Text = "--5"},
      {.Text = "+-5"},
      {.Text = "1.2.3"},
      {.Text = "1e1.5"},
      {.Text = "1ee5"},
      {.Text = "1e+-5"},
      {.Text = "1e5000"},
      {.Text = "0e5000"},
      {.Text = "1e-5000"},
      // Saturates rather than overflowing a 64-bit exponent.
      {.Text = "1e99999999999999999999999999"},
      {.Text = "1,5"},
      {.Text = "1.5", .Separator = ","},
      {.Text = "1.5", .Separator = "\u066b"},
      // The separator's first byte alone, at the end and before a digit.
      {.Text = "1\xD9", .Separator = "\u066b"},
      {.Text = "1\xD9"
               "5",
       .Separator = "\u066b"},
      // A byte just outside "0" to "9" inside a word of eight.
      {.Text = "1234567:"},
      {.Text = "123456/8"},
      {.Text = "12345678:"},
      {.Text = "1234567\xFF"},
      {.Text = "\xFA"
               "1234567"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE("'" + c.Text + "'");
    EXPECT_FALSE(ScanNumberText(c.Text, Separator(c.Separator)));
  }
}

// Writes down what the scanner hands over: "[12345678]" for eight digits at
// once, a plain digit for one.
struct TRecordingSink {
  std::string Record;
  // Takes exactly eight characters from the pointer and expects no terminator. The brackets make
  // the grouping visible, not just the digits.
  void AddEightDigits(const char* eight) { Record.append("[").append(eight, 8).append("]"); }
  void AddDigit(char c) { Record += c; }
};

TEST(NumberGrammarTest, HandsTheSinkEveryDigitInOrder) {
  struct TCase {
    std::string Text;
    const char* Record;
    bool Accepted = true;
  };
  // Grouping starts afresh after the separator: "1234567.8" has eight digits but no run of eight,
  // so they come singly. Leading zeros are handed over too.
  const TCase cases[] = {
      {.Text = "12345678", .Record = "[12345678]"},
      {.Text = "1234567", .Record = "1234567"},
      {.Text = "-123456789.1234567812", .Record = "[12345678]9[12345678]12"},
      {.Text = "1234567.8", .Record = "12345678"},
      {.Text = "0000000000000000001e5", .Record = "[00000000][00000000]001"},
      // The exponent's digits are no digits of the value.
      {.Text = "1e00004999", .Record = "1"},
      {.Text = ".25E-3", .Record = "25"},
      // Digits reach the sink before the text is known to be no number.
      {.Text = "12 3", .Record = "12", .Accepted = false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE("'" + c.Text + "'");
    // A new sink for each case, because Record only grows.
    TRecordingSink sink;
    EXPECT_EQ(ScanNumberText(c.Text, TDecimalSeparator(), sink).has_value(), c.Accepted);
    // Compared for the rejected text too: a caller may use what its sink gathered only once the
    // scan has returned a value.
    EXPECT_EQ(sink.Record, c.Record);
  }
}

}  // namespace
}  // namespace gauss
