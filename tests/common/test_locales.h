// Where the tests find the locales they compile into the build tree (a Czech
// and a Pashto one, so the machine needs none installed): GAUSS_TEST_LOCPATH
// when it is set, as CTest does, else the build's own folder, so that a test
// binary started from a shell finds them too.
#pragma once

#include <cstdlib>

namespace gauss::testing {

inline const char* TestLocales() {
  const char* set = std::getenv("GAUSS_TEST_LOCPATH");
  return set != nullptr && *set != '\0' ? set : GAUSS_TEST_LOCALES_DIR;
}

}  // namespace gauss::testing
