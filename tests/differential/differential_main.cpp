// The full differential run: gauss_differential [seed [systems [texts]]].
// Exits with 1 when the backends disagree anywhere or a text does not read
// back.
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <string>

#include "differential.h"

int main(int argc, char** argv) {
  const std::uint64_t seed = argc > 1 ? std::stoull(argv[1], nullptr, 0) : 0x6A7573732024122AULL;
  const long systems = argc > 2 ? std::stol(argv[2]) : 1000000;
  const long texts = argc > 3 ? std::stol(argv[3]) : 1000000;
  std::cout << "seed " << seed << " (0x" << std::hex << seed << std::dec << "), " << systems
            << " systems, " << texts << " texts" << std::endl;
  const auto start = std::chrono::steady_clock::now();
  const gauss_differential::TDifferentialSummary summary =
      gauss_differential::RunDifferential(seed, systems, texts, std::cerr);
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  gauss_differential::PrintSummary(summary, std::cout);
  std::cout << "time: " << elapsed.count() << " s" << std::endl;
  return summary.Mismatches == 0 && summary.RoundTripFailures == 0 ? EXIT_SUCCESS : EXIT_FAILURE;
}
