// Independent references for the solver and the number reader, written from
// the arithmetic rules alone: every product, quotient, sum and difference is an
// MPFR number of 64 bits rounded to nearest (ties to even) in MPFR's
// practically unbounded exponent range, and a value becomes a double only where
// it is stored, by MPFR's own correctly rounded conversion. Nothing here calls
// the code under test or its TExtended.
#pragma once

#include <array>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <mpfr.h>

#include "core/extended.h"
#include "extended_reference.h"

namespace gauss::testing {

// One 64-bit intermediate.
class TWide {
 public:
  TWide() { mpfr_init2(value_, 64); }
  explicit TWide(double value) : TWide() { mpfr_set_d(value_, value, MPFR_RNDN); }
  TWide(const TWide&) = delete;
  TWide& operator=(const TWide&) = delete;
  ~TWide() { mpfr_clear(value_); }
  mpfr_ptr Get() { return value_; }
  mpfr_srcptr Get() const { return value_; }

 private:
  mpfr_t value_;
};

// a op b, rounded to 64 bits.
inline void Mul(TWide& out, const TWide& a, const TWide& b) {
  mpfr_mul(out.Get(), a.Get(), b.Get(), MPFR_RNDN);
}
inline void Div(TWide& out, const TWide& a, const TWide& b) {
  mpfr_div(out.Get(), a.Get(), b.Get(), MPFR_RNDN);
}
inline void Add(TWide& out, const TWide& a, const TWide& b) {
  mpfr_add(out.Get(), a.Get(), b.Get(), MPFR_RNDN);
}
inline void Sub(TWide& out, const TWide& a, const TWide& b) {
  mpfr_sub(out.Get(), a.Get(), b.Get(), MPFR_RNDN);
}

// A double as an operand, exact: one of a few values kept between calls, so
// that a formula's operands cost no allocation (at most four are alive in any
// formula here).
inline const TWide& Exact(double value) {
  static TWide pool[4];
  static unsigned next = 0;
  TWide& slot = pool[next++ % 4];
  mpfr_set_d(slot.Get(), value, MPFR_RNDN);
  return slot;
}

// The store of a formula's value into a double: the nearest double, or nothing
// when that is beyond the largest double (the store that raises EOverflow).
inline std::optional<double> Store(const TWide& value) {
  const double rounded = mpfr_get_d(value.Get(), MPFR_RNDN);
  if (!std::isfinite(rounded)) return std::nullopt;
  return rounded;
}

// The solver's three operations on a plain 4 x 4 array (rows and columns from
// 0 here), each step as the rules state it. An overflow ends the run, as the
// exception does in the program.
struct TReferenceRun {
  enum class TEnd { enStoppedInElimination, enStoppedInBackSubstitution, enOverflow, enCompleted };
  TEnd End = TEnd::enCompleted;
  std::array<std::array<double, 5>, 4> Eliminated{};  // valid from back substitution on
  double ExchangeSign = 1;
  std::array<double, 4> Solution{};
  double Determinant = 0;
};

inline TReferenceRun ReferenceSolve(std::array<std::array<double, 5>, 4> rows, bool kivoPro) {
  using TEnd = TReferenceRun::TEnd;
  TReferenceRun run;
  const double threshold = 1e-8;
  const auto usable = [&](double entry) { return std::fabs(entry) >= threshold; };
  TWide product, difference;

  // Forward elimination; rows[i][4] is the right-hand side.
  for (int k = 0; k < 3; ++k) {
    if (!usable(rows[k][k])) {
      int found = k + 1;
      while (found < 4 && !usable(rows[found][k]))
        ++found;
      if (found == 4) {
        run.End = TEnd::enStoppedInElimination;
        return run;
      }
      for (int c = k; c < 5; ++c)
        std::swap(rows[k][c], rows[found][c]);
      run.ExchangeSign = -run.ExchangeSign;
    }
    for (int j = k + 1; j < 4; ++j) {
      TWide quotient;
      Div(quotient, Exact(rows[j][k]), Exact(rows[k][k]));
      const std::optional<double> m = Store(quotient);
      if (!m) {
        run.End = TEnd::enOverflow;
        return run;
      }
      for (int c = k; c < 5; ++c) {
        Mul(product, Exact(*m), Exact(rows[k][c]));
        Sub(difference, Exact(rows[j][c]), product);
        const std::optional<double> stored = Store(difference);
        if (!stored) {
          run.End = TEnd::enOverflow;
          return run;
        }
        rows[j][c] = *stored;
      }
    }
  }
  run.Eliminated = rows;

  // Back substitution: the last pivot's test, then the running sums in
  // increasing column order, each term rounded to a double.
  const double lastPivot = rows[3][3];
  if (kivoPro ? lastPivot == 0 : !usable(lastPivot)) {
    run.End = TEnd::enStoppedInBackSubstitution;
    return run;
  }
  std::array<double, 4> x{};
  TWide quotient, sum;
  Div(quotient, Exact(rows[3][4]), Exact(lastPivot));
  if (const std::optional<double> stored = Store(quotient)) {
    x[3] = *stored;
  } else {
    run.End = TEnd::enOverflow;
    return run;
  }
  for (int i = 2; i >= 0; --i) {
    x[i] = 0;
    for (int c = i + 1; c < 4; ++c) {
      Mul(product, Exact(rows[i][c]), Exact(x[c]));
      Add(sum, product, Exact(x[i]));
      const std::optional<double> stored = Store(sum);
      if (!stored) {
        run.End = TEnd::enOverflow;
        return run;
      }
      x[i] = *stored;
    }
    Sub(difference, Exact(rows[i][4]), Exact(x[i]));
    Div(quotient, difference, Exact(rows[i][i]));
    const std::optional<double> stored = Store(quotient);
    if (!stored) {
      run.End = TEnd::enOverflow;
      return run;
    }
    x[i] = *stored;
  }
  run.Solution = x;

  // The determinant: the running product, rounded to a double after each
  // diagonal factor.
  double d = run.ExchangeSign;
  for (int i = 0; i < 4; ++i) {
    Mul(product, Exact(d), Exact(rows[i][i]));
    const std::optional<double> stored = Store(product);
    if (!stored) {
      run.End = TEnd::enOverflow;
      return run;
    }
    d = *stored;
  }
  run.Determinant = d;
  return run;
}

// The value the number reader gives for the digits of a text (integer and
// fraction digits in their order, no sign) scaled by 10^n, in the 64-bit
// encoding: A gathered digit by digit as A x 10 + digit, each step rounded,
// then multiplied (n > 0) or divided (n < 0) by 10^(k mod 32),
// 10^(32 (floor(k/32) mod 16)) and 10^(512 floor(k/512)) in that order, each
// power rounded to 64 bits first. For values in the normal range of the
// extended format.
inline TExtendedBits ReferenceReading(std::string_view digits, int n) {
  // Kept between calls: the round-trip tests read hundreds of thousands of
  // texts (single-threaded).
  static TWide a;
  // 10^p rounded to 64 bits for every p the three factors take.
  static const auto* const kPowers = [] {
    auto* powers = new std::array<TWide, 5120>;
    for (int p = 0; p < 5120; ++p)
      if (p < 32 || (p < 512 && p % 32 == 0) || p % 512 == 0)
        mpfr_ui_pow_ui((*powers)[p].Get(), 10, static_cast<unsigned long>(p), MPFR_RNDN);
    return powers;
  }();
  // Up to 19 digits the integer is below 2^64 and every step exact, so it is
  // formed directly.
  std::uint64_t exact = 0;
  std::size_t gathered = 0;
  for (; gathered < digits.size() && gathered < 19; ++gathered)
    exact = exact * 10 + static_cast<std::uint64_t>(digits[gathered] - '0');
  static_assert(sizeof(unsigned long) == sizeof(std::uint64_t));
  mpfr_set_ui(a.Get(), static_cast<unsigned long>(exact), MPFR_RNDN);
  for (const char c : digits.substr(gathered)) {
    mpfr_mul_ui(a.Get(), a.Get(), 10, MPFR_RNDN);
    mpfr_add_ui(a.Get(), a.Get(), static_cast<unsigned long>(c - '0'), MPFR_RNDN);
  }
  const int k = n < 0 ? -n : n;
  for (const int power : {k % 32, 32 * ((k / 32) % 16), 512 * (k / 512)}) {
    if (power == 0) continue;
    const TWide& factor = (*kPowers)[static_cast<std::size_t>(power)];
    if (n > 0)
      Mul(a, a, factor);
    else
      Div(a, a, factor);
  }
  // The encoding, read off the 64-bit significand as an integer.
  static mpz_t significand;
  static const bool initialized = (mpz_init2(significand, 64), true);
  (void)initialized;
  const mpfr_exp_t scale = mpfr_get_z_2exp(significand, a.Get());  // a = significand x 2^scale
  mpz_abs(significand, significand);
  assert(mpz_sizeinbase(significand, 2) == 64 && scale + 63 >= -16382 && scale + 63 <= 16383);
  const auto sign = static_cast<std::uint16_t>(mpfr_signbit(a.Get()) ? 0x8000 : 0);
  return {static_cast<std::uint16_t>(sign | (scale + 63 + 16383)),
          static_cast<std::uint64_t>(mpz_get_ui(significand))};
}

}  // namespace gauss::testing
