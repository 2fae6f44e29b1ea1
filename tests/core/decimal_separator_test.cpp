#include "core/decimal_separator.h"

#include <clocale>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "test_locales.h"

namespace gauss {
namespace {

TEST(DecimalSeparatorTest, FromUtf8TakesExactlyOneCharacter) {
  struct TCase {
    std::string Text;
    bool Valid;
  };
  const TCase cases[] = {
      {".", true},
      {",", true},
      {"\u066B", true},
      {"\u00B7", true},
      {"\U0001F600", true},
      {"", false},
      {"..", false},
      {",.", false},
      {std::string(1, '\0'), false},
      {"\xC3", false},
      {"\x80", false},
      {"\xC0\xAE", false},
      {"\xED\xA0\x80", false},
      {"\xF4\x90\x80\x80", false},
      {"\u066B.", false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Text);
    const auto separator = TDecimalSeparator::FromUtf8(c.Text);
    EXPECT_EQ(separator.has_value(), c.Valid);
    if (separator) {
      EXPECT_EQ(separator->Utf8(), c.Text);
    }
  }
  EXPECT_EQ(TDecimalSeparator().Utf8(), ".");
}

// Sets the locale variables for one test and puts the old ones back. The
// locales with a comma and a two-byte separator are compiled into the build
// tree (tests/common/test_locales.h), so the machine needs none installed.
class TLocaleEnvironment : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"LC_ALL", "LC_NUMERIC", "LC_CTYPE", "LANG", "LOCPATH"}) {
      const char* value = std::getenv(name);
      if (value != nullptr) saved_[name] = value;
      unsetenv(name);
    }
    setenv("LOCPATH", testing::kTestLocales, 1);
  }
  void TearDown() override {
    for (const char* name : {"LC_ALL", "LC_NUMERIC", "LC_CTYPE", "LANG", "LOCPATH"})
      unsetenv(name);
    for (const auto& [name, value] : saved_)
      setenv(name.c_str(), value.c_str(), 1);
  }

 private:
  std::map<std::string, std::string> saved_;
};

TEST_F(TLocaleEnvironment, ReadsTheSeparatorOfTheUsersLocale) {
  // The numeric locale is named by LC_ALL, else LC_NUMERIC, else LANG, each
  // counting only when set and not empty; LC_CTYPE plays no part: the
  // separator is decoded in the character set of the locale it comes from.
  struct TCase {  // nullptr: the variable is not set
    const char* LcAll = nullptr;
    const char* LcNumeric = nullptr;
    const char* LcCtype = nullptr;
    const char* Lang = nullptr;
    const char* Separator;
  };
  const TCase cases[] = {
      {.Separator = "."},
      {.Lang = "cs_CZ.UTF-8", .Separator = ","},
      {.Lang = "ps_AF.UTF-8", .Separator = "\u066B"},
      {.Lang = "cs_CZ.ISO-8859-2", .Separator = ","},
      {.LcNumeric = "cs_CZ.UTF-8", .Lang = "C", .Separator = ","},
      {.LcNumeric = "C", .Lang = "cs_CZ.UTF-8", .Separator = "."},
      {.LcAll = "C", .LcNumeric = "cs_CZ.UTF-8", .Lang = "cs_CZ.UTF-8", .Separator = "."},
      {.LcAll = "cs_CZ.UTF-8", .LcNumeric = "C", .Lang = "C", .Separator = ","},
      // An empty variable does not count.
      {.LcNumeric = "", .Lang = "cs_CZ.UTF-8", .Separator = ","},
      {.LcNumeric = "", .LcCtype = "C", .Lang = "ps_AF.UTF-8", .Separator = "\u066B"},
      {.LcAll = "", .LcNumeric = "", .LcCtype = "C", .Lang = "ps_AF.UTF-8", .Separator = "\u066B"},
      {.LcNumeric = "ps_AF.UTF-8", .LcCtype = "C", .Lang = "C", .Separator = "\u066B"},
      {.LcCtype = "cs_CZ.UTF-8", .Separator = "."},
      {.LcCtype = "cs_CZ.UTF-8", .Lang = "C", .Separator = "."},
      {.Lang = "xx_NOWHERE.UTF-8", .Separator = "."},  // a locale that cannot be loaded
  };
  const auto shown = [](const char* value) { return value == nullptr ? "-" : value; };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string("LC_ALL=") + shown(c.LcAll) + " LC_NUMERIC=" + shown(c.LcNumeric) +
                 " LC_CTYPE=" + shown(c.LcCtype) + " LANG=" + shown(c.Lang));
    for (const auto& [name, value] : {std::pair{"LC_ALL", c.LcAll},
                                      {"LC_NUMERIC", c.LcNumeric},
                                      {"LC_CTYPE", c.LcCtype},
                                      {"LANG", c.Lang}}) {
      if (value == nullptr)
        unsetenv(name);
      else
        setenv(name, value, 1);
    }
    EXPECT_EQ(LocaleDecimalSeparator().Utf8(), c.Separator);
  }
}

TEST_F(TLocaleEnvironment, LeavesTheGlobalLocaleAlone) {
  const std::string before = std::setlocale(LC_ALL, nullptr);
  setenv("LANG", "cs_CZ.UTF-8", 1);
  EXPECT_EQ(LocaleDecimalSeparator().Utf8(), ",");
  EXPECT_EQ(std::setlocale(LC_ALL, nullptr), before);
  EXPECT_STREQ(std::localeconv()->decimal_point, ".");
}

TEST_F(TLocaleEnvironment, ReadingAgainPicksUpAChange) {
  setenv("LANG", "cs_CZ.UTF-8", 1);
  EXPECT_EQ(LocaleDecimalSeparator().Utf8(), ",");
  setenv("LANG", "C", 1);
  EXPECT_EQ(LocaleDecimalSeparator().Utf8(), ".");
}

}  // namespace
}  // namespace gauss
