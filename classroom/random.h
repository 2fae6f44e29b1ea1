// The random numbers of the exercise generator, fixed by this code alone: the
// same seed gives the same sequence with every compiler and standard library.
// (The distributions of <random> are not specified bit for bit, so none of
// them is used.)
#pragma once

#include <cstdint>

namespace gauss::batch {

// xoshiro256** (Blackman and Vigna), its state filled from the seed by
// splitmix64 as its authors recommend. Nothing here throws or allocates.
class TRandom {
 public:
  explicit TRandom(std::uint64_t seed) noexcept {
    for (std::uint64_t& word : state_) {
      seed += 0x9E3779B97F4A7C15u;
      std::uint64_t z = seed;
      z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
      z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
      word = z ^ (z >> 31);
    }
  }

  std::uint64_t Next() noexcept {
    const std::uint64_t result = RotateLeft(state_[1] * 5, 7) * 9;
    const std::uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = RotateLeft(state_[3], 45);
    return result;
  }

  // Uniform on 0 .. bound - 1 (bound > 0), without the bias of a plain
  // remainder: draws falling into the incomplete last block are drawn again.
  std::uint64_t Below(std::uint64_t bound) noexcept {
    const std::uint64_t limit = (0 - bound) % bound;  // 2^64 mod bound
    for (;;) {
      const std::uint64_t x = Next();
      if (x >= limit) return x % bound;
    }
  }

  // Uniform on low .. high, both included (low <= high, high - low < 2^63).
  long long Between(long long low, long long high) noexcept {
    const auto span = static_cast<std::uint64_t>(high - low) + 1;
    return low + static_cast<long long>(Below(span));
  }

 private:
  static std::uint64_t RotateLeft(std::uint64_t x, int k) noexcept {
    return (x << k) | (x >> (64 - k));
  }
  std::uint64_t state_[4];
};

}  // namespace gauss::batch
