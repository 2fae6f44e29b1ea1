// Writes the differential run's cases as lines of text, for
// gauss_differential_replay to run on another machine or architecture:
//   gauss_differential_cases [seed [systems [texts]]]
// A system is "S" and its twenty inputs as the hexadecimal bits of each double
// (equation by equation, the right-hand side last); a text is "T", the
// separator and the text itself, separated by TAB (a text never holds a line
// break). The same seed gives the cases of gauss_differential_run.
#include <bit>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "differential.h"

int main(int argc, char** argv) {
  const std::uint64_t seed = argc > 1 ? std::stoull(argv[1], nullptr, 0) : 0x6A7573732024122AULL;
  const long systems = argc > 2 ? std::stol(argv[2]) : 100000;
  const long texts = argc > 3 ? std::stol(argv[3]) : 100000;
  gauss_differential::TCaseGenerator generator(seed);
  for (long n = 0; n < systems; ++n) {
    std::fputs("S", stdout);
    for (const double value : generator.NextSystem())
      std::printf("\t%016" PRIx64, std::bit_cast<std::uint64_t>(value));
    std::fputs("\n", stdout);
  }
  for (long n = 0; n < texts; ++n) {
    const gauss_differential::TTextCase c = generator.NextText();
    std::printf("T\t%s\t", c.Separator.c_str());
    std::fwrite(c.Text.data(), 1, c.Text.size(), stdout);
    std::fputs("\n", stdout);
  }
  return std::fflush(stdout) == 0 ? EXIT_SUCCESS : EXIT_FAILURE;
}
