// Where the tests find the locales they compile into the build tree (a Czech
// and a Pashto one, so the machine needs none installed). The build names the
// folder, so a test binary finds them whether CTest or a shell starts it.
#pragma once

namespace gauss::testing {

inline constexpr const char* kTestLocales = GAUSS_TEST_LOCALES_DIR;

}  // namespace gauss::testing
