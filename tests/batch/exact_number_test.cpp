#include "study/exact_number.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <new>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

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

// The digits of the exact value written without an exponent, counted by
// hand: before the separator without leading zeros, after it with trailing
// zeros.
TEST(ExactNumberTest, CountsTheDigitsOfTheExactValue) {
  struct TCase {
    std::string Text;
    std::int64_t Digits;
  };
  const TCase cases[] = {
      {"0", 0},
      {"-0.000", 0},
      {".", 0},
      {"7", 1},
      {"0012.50", 4},  // 12.50
      {"1e3", 4},      // 1000
      {"1e-3", 3},     // 0.001
      {"12.5e-1", 3},  // 1.25
      {"0.0012", 4},
      {"5.e2", 3},  // 500
      {"0.5e1", 1},
      {"0.05e1", 1},      // 0.5
      {"1e4999", 5000},   // 1 and 4999 zeros
      {"1e-4999", 4999},  // 0.000...1
      {std::string(1000000, '0') + "12", 2},
      {"0." + std::string(1000000, '0') + "1", 1000001},
      {"0." + std::string(1000000, '0') + "1e4999", 1000001 - 4999},
      {"1.5" + std::string(1000000, '0'), 1000002},
  };
  const TDecimalSeparator point;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Text.substr(0, 40));
    const std::optional<TNumberTextParts> parts = ScanNumberText(c.Text, point);
    ASSERT_TRUE(parts);
    EXPECT_EQ(ExactDigits(*parts), c.Digits);
  }
}

// A value of more than 5000 digits is refused, whatever makes them: leading
// zeros after the separator, trailing ones, a long integer, an exponent; at
// 5000 it is read. Zeros before the first significant digit of the integer
// cost nothing.
TEST(ExactNumberTest, RefusesAValueOfMoreThan5000Digits) {
  struct TCase {
    std::string Text;
    std::string Value;  // empty: refused as too long
  };
  const std::string zeros4999(4999, '0');
  const TCase cases[] = {
      {"0." + zeros4999 + "1", "1/1" + std::string(5000, '0')},
      {"0." + zeros4999 + "01", ""},
      {"1" + zeros4999, "1" + zeros4999},
      {"1" + zeros4999 + "0", ""},
      {"1.5" + std::string(4998, '0'), "3/2"},
      {"1.5" + std::string(4999, '0'), ""},
      {"-1e4999", "-1" + zeros4999},
      {"10e4999", ""},
      {"0.1e-4999", "1/1" + std::string(5000, '0')},
      {"0.01e-4999", ""},
      {"0." + std::string(10000000, '0') + "1", ""},
      {"0." + std::string(10000000, '0') + "1e4999", ""},
      {std::string(10000000, '0') + "3,", "3"},
      {"0." + std::string(10000000, '0'), "0"},
  };
  const TDecimalSeparator point;
  const TDecimalSeparator comma = *TDecimalSeparator::FromUtf8(",");
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Text.substr(0, 40) + "... of " + std::to_string(c.Text.size()) + " bytes");
    const TDecimalSeparator& separator = c.Text.back() == ',' ? comma : point;
    mpq_class value = 99;
    const TExactReading reading = ReadExactNumber(c.Text, separator, value);
    if (c.Value.empty()) {
      EXPECT_EQ(reading, TExactReading::erTooLong);
      EXPECT_EQ(value, 99);  // left alone
      EXPECT_FALSE(ReadExactNumber(c.Text, separator));
    } else {
      ASSERT_EQ(reading, TExactReading::erValue);
      EXPECT_EQ(value.get_str(), c.Value);
    }
  }
  mpq_class value = 5;
  EXPECT_EQ(ReadExactNumber("1.2.3", point, value), TExactReading::erNoNumber);
  EXPECT_EQ(value, 5);
}

// With the throwing allocation, a GMP number that cannot get its memory is
// std::bad_alloc, and GMP works on afterwards; GMP's own allocation would end
// the process with "GNU MP: Cannot allocate memory" (SIGABRT). Run in a child
// process whose address space is limited to what it has and 64 MiB, asking
// for 10^(2^33) (3.6 GB).
TEST(ExactNumberDeathTest, GmpsLackOfMemoryIsBadAlloc) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "the sanitizers' allocators end the process themselves when memory runs out";
#elif defined(GAUSS_TESTS_UNDER_EMULATOR)
  GTEST_SKIP() << "the child process would be the test binary itself, which only the emulator runs";
#else
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto run = [] {
    long pages = 0;
    std::ifstream("/proc/self/statm") >> pages;
    const rlim_t limit = static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE)) +
                         (rlim_t{64} << 20);
    const rlimit bound{limit, limit};
    if (::setrlimit(RLIMIT_AS, &bound) != 0) std::_Exit(9);
    UseThrowingGmpAllocation();
    int status = 0;
    try {
      mpz_class huge;
      mpz_ui_pow_ui(huge.get_mpz_t(), 10, 1ul << 33);
      status = 1;
    } catch (const std::bad_alloc&) {
      status = 4;
    }
    const std::optional<mpq_class> after = ReadExactNumber("1e300", TDecimalSeparator());
    if (!after || mpz_sizeinbase(after->get_num_mpz_t(), 10) != 301) status = 5;
    std::_Exit(status);
  };
  EXPECT_EXIT(run(), ::testing::ExitedWithCode(4), "");
#endif
}

}  // namespace
}  // namespace gauss::batch
