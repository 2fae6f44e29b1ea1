#include "study/exact_number.h"

#include <string>

#include <gtest/gtest.h>

namespace gauss::batch {
namespace {

TDecimalSeparator Separator(const char* utf8) {
  return *TDecimalSeparator::FromUtf8(utf8);
}

// Every expected value is written as a fraction by hand.
TEST(ExactNumberTest, ReadsEveryShapeTheGrammarAccepts) {
  struct TCase {
    const char* Text;
    const char* Separator;
    std::string Value;  // numerator/denominator, reduced
  };
  const TCase cases[] = {
      {"125", ".", "125"},
      {"00125", ".", "125"},
      {"125.000", ".", "125"},
      {"  -2.5  ", ".", "-5/2"},
      {"+3", ".", "3"},
      {".5", ".", "1/2"},
      {"5.", ".", "5"},
      {".", ".", "0"},
      {"-.", ".", "0"},
      {"-0", ".", "0"},
      {"1e3", ".", "1000"},
      {"1E+3", ".", "1000"},
      {"2.5e-3", ".", "1/400"},
      {"1e", ".", "1"},
      {"1e+", ".", "1"},
      {"1e-", ".", "1"},
      {"0e4999", ".", "0"},
      {"1e-1", ".", "1/10"},
      {"0.1", ".", "1/10"},
      {"1,5", ",", "3/2"},
      {"-0,125", ",", "-1/8"},
      {"1\u066b25", "\u066b", "5/4"},
      {"529.017128e-18", ".", "66127141/125000000000000000000000"},
      {"12345678901234567890123", ".", "12345678901234567890123"},
      {"1.7976931348623159e308", ".", "17976931348623159" + std::string(292, '0')},
      {"1e0004999", ".", "1" + std::string(4999, '0')},
      {"1e4933", ".", "1" + std::string(4933, '0')},
      {"1e-400", ".", "1/1" + std::string(400, '0')},
      {"3.33e-2", ".", "333/10000"},
      {"-7e-1", ".", "-7/10"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Text);
    const std::optional<mpq_class> value = ReadExactNumber(c.Text, Separator(c.Separator));
    ASSERT_TRUE(value);
    EXPECT_EQ(value->get_str(), c.Value);
  }
}

TEST(ExactNumberTest, RejectsWhatTheGrammarRejects) {
  struct TCase {
    const char* Text;
    const char* Separator;
  };
  const TCase cases[] = {
      {"", "."},        {"   ", "."},   {"abc", "."},   {"INF", "."},    {"NAN", "."},
      {"0x10", "."},    {"1 000", "."}, {"- 5", "."},   {"1 e5", "."},   {"1e 5", "."},
      {"--5", "."},     {"+-5", "."},   {"1.2.3", "."}, {"+", "."},      {"-", "."},
      {"e5", "."},      {"1,5", "."},   {"1.5", ","},   {"1e5000", "."}, {"0e5000", "."},
      {"1e-5000", "."}, {"\t1", "."},   {"1\t", "."},   {"1e1.5", "."},  {"1ee5", "."},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Text);
    EXPECT_FALSE(ReadExactNumber(c.Text, Separator(c.Separator)));
  }
}

}  // namespace
}  // namespace gauss::batch
