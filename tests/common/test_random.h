// The random numbers of the tests. The generator is the exercise generator's
// (xoshiro256**, classroom/random.h) with its own bounded draws, so a seed gives
// the same cases with every compiler and standard library, which <random>'s
// distributions do not promise. Each random test has a seed of its own; the
// environment variable GAUSS_TEST_SEED, when set, replaces it, so that a
// failure seen with some seed can be run again with it. The seed in use is
// printed when the generator is made, and Replay() gives the line to put into
// a failure's message.
#pragma once

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <stdexcept>
#include <string>

#include "classroom/random.h"

namespace gauss::testing {

// GAUSS_TEST_SEED (decimal, or hexadecimal after 0x) when it is set and not
// empty, otherwise own. Throws std::invalid_argument when the variable holds
// anything but one such number.
inline std::uint64_t TestSeed(std::uint64_t own) {
  const char* text = std::getenv("GAUSS_TEST_SEED");
  if (text == nullptr || *text == '\0') return own;
  char* end = nullptr;
  errno = 0;
  const unsigned long long seed = std::strtoull(text, &end, 0);
  if (*text == '-' || *text == '+' || *end != '\0' || errno == ERANGE)
    throw std::invalid_argument(std::string("GAUSS_TEST_SEED is no seed: '") + text + "'");
  return seed;
}

// The line that names a seed and how to replay it.
inline std::string ReplayLine(std::uint64_t seed) {
  return "seed " + std::to_string(seed) + " (GAUSS_TEST_SEED=" + std::to_string(seed) +
         " replays it)";
}

class TTestRandom {
 public:
  // Seeded with TestSeed(own), which it prints.
  explicit TTestRandom(std::uint64_t own) : seed_(TestSeed(own)), random_(seed_) {
    std::cout << ReplayLine(seed_) << std::endl;
  }

  std::uint64_t Seed() const { return seed_; }
  std::string Replay() const { return ReplayLine(seed_); }

  // 64 uniform bits.
  std::uint64_t Bits() { return random_.Next(); }
  // Uniform on 0 .. bound - 1 (bound > 0).
  std::uint64_t Below(std::uint64_t bound) { return random_.Below(bound); }
  // Uniform on low .. high, both included (low <= high).
  long long Between(long long low, long long high) { return random_.Between(low, high); }
  // True once in n draws on average (n > 0).
  bool OneIn(std::uint64_t n) { return Below(n) == 0; }

 private:
  std::uint64_t seed_;
  batch::TRandom random_;
};

}  // namespace gauss::testing
