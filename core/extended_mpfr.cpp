// The MPFR backend. Each operation lends its operands to MPFR as 64-bit
// numbers whose limbs live on the stack (MPFR's custom interface) and computes
// one correctly rounded result; only a result beyond the normal range of the
// extended format needs that format's exponent range, which MPFR keeps per
// thread: it is set for that operation and given back.
#include <array>
#include <cassert>
#include <cstddef>

#include <mpfr.h>

#include "core/extended.h"

namespace gauss {

namespace {

static_assert(GMP_NAIL_BITS == 0 && (GMP_NUMB_BITS == 64 || GMP_NUMB_BITS == 32),
              "a 64-bit significand must fill whole limbs");
constexpr mpfr_prec_t kPrecision = 64;
constexpr int kLimbs = 64 / GMP_NUMB_BITS;

// MPFR writes a value as 0.1xxx x 2^e. The largest extended value is below
// 2^16384; the smallest subnormal, 2^-16445, has e = -16444, and with that
// emin mpfr_subnormalize keeps e - emin + 1 bits, the subnormal precision.
constexpr mpfr_exp_t kEmin = -16444;
constexpr mpfr_exp_t kEmax = 16384;
// Below this e a value is subnormal in the extended format (normal from 2^-16382).
constexpr std::int32_t kMinNormalExponent = -16381;
constexpr int kExponentBias = 16383;

// The extended format's exponent range for the lifetime of the object.
class TExtendedRange {
 public:
  TExtendedRange() : emin_(mpfr_get_emin()), emax_(mpfr_get_emax()) {
    mpfr_set_emin(kEmin);
    mpfr_set_emax(kEmax);
  }
  ~TExtendedRange() {
    mpfr_set_emin(emin_);
    mpfr_set_emax(emax_);
  }
  TExtendedRange(const TExtendedRange&) = delete;
  TExtendedRange& operator=(const TExtendedRange&) = delete;

 private:
  mpfr_exp_t emin_;
  mpfr_exp_t emax_;
};

}  // namespace

// An mpfr_t over limbs of its own, holding a TExtended or receiving a result.
class TMpfrView {
 public:
  TMpfrView() { mpfr_custom_init_set(number_, MPFR_ZERO_KIND, 0, kPrecision, limbs_.data()); }
  explicit TMpfrView(const TExtended& value) {
    int kind = MPFR_ZERO_KIND;
    switch (value.kind_) {
      case TExtended::TKind::kiZero:
        break;
      case TExtended::TKind::kiRegular:
        kind = MPFR_REGULAR_KIND;
        for (int i = 0; i < kLimbs; ++i)
          limbs_[static_cast<std::size_t>(i)] =
              static_cast<mp_limb_t>(value.significand_ >> (i * GMP_NUMB_BITS));
        break;
      case TExtended::TKind::kiInfinite:
        kind = MPFR_INF_KIND;
        break;
      case TExtended::TKind::kiNaN:
        kind = MPFR_NAN_KIND;
        break;
    }
    mpfr_custom_init_set(number_, value.negative_ ? -kind : kind, value.exponent_, kPrecision,
                         limbs_.data());
  }
  TMpfrView(const TMpfrView&) = delete;
  TMpfrView& operator=(const TMpfrView&) = delete;

  mpfr_ptr Get() { return number_; }

  TExtended Value() const {
    TExtended value;
    const int kind = mpfr_custom_get_kind(number_);
    value.negative_ = kind < 0;
    switch (kind < 0 ? -kind : kind) {
      case MPFR_REGULAR_KIND: {
        value.kind_ = TExtended::TKind::kiRegular;
        value.exponent_ = static_cast<std::int32_t>(mpfr_custom_get_exp(number_));
        std::uint64_t significand = 0;
        for (int i = 0; i < kLimbs; ++i)
          significand |= static_cast<std::uint64_t>(limbs_[static_cast<std::size_t>(i)])
                         << (i * GMP_NUMB_BITS);
        value.significand_ = significand;
        break;
      }
      case MPFR_INF_KIND:
        value.kind_ = TExtended::TKind::kiInfinite;
        break;
      case MPFR_NAN_KIND:
        value.kind_ = TExtended::TKind::kiNaN;
        break;
      default:
        value.kind_ = TExtended::TKind::kiZero;
        break;
    }
    return value;
  }

 private:
  std::array<mp_limb_t, kLimbs> limbs_{};
  mpfr_t number_;
};

namespace {

using TBinaryOperation = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_srcptr, mpfr_rnd_t);

// One rounding to 64 bits in MPFR's own, far wider exponent range. Where the
// result lies in the normal range of the extended format, that is the result
// (a value that rounds up to the smallest normal one would round to it on the
// subnormal grid too). Otherwise the operation is done again inside the
// format's range, where it overflows, or is rounded once more onto the
// subnormal grid; mpfr_subnormalize takes the first rounding's direction into
// account, so the two together are the single rounding the format gives.
TExtended Apply(TBinaryOperation operation, const TExtended& a, const TExtended& b) {
  TMpfrView x(a);
  TMpfrView y(b);
  TMpfrView result;
  operation(result.Get(), x.Get(), y.Get(), MPFR_RNDN);
  if (!mpfr_regular_p(result.Get()) ||
      (mpfr_get_exp(result.Get()) >= kMinNormalExponent && mpfr_get_exp(result.Get()) <= kEmax)) {
    return result.Value();
  }
  const TExtendedRange range;
  const int direction = operation(result.Get(), x.Get(), y.Get(), MPFR_RNDN);
  mpfr_subnormalize(result.Get(), direction, MPFR_RNDN);
  return result.Value();
}

}  // namespace

TExtended operator+(TExtended a, TExtended b) noexcept {
  return Apply(mpfr_add, a, b);
}
TExtended operator-(TExtended a, TExtended b) noexcept {
  return Apply(mpfr_sub, a, b);
}
TExtended operator*(TExtended a, TExtended b) noexcept {
  return Apply(mpfr_mul, a, b);
}
TExtended operator/(TExtended a, TExtended b) noexcept {
  return Apply(mpfr_div, a, b);
}

TExtended TExtended::PowerOfTen(int exponent) {
  // The exponents of the three scaling factors: 0 to 31, 32 x (1 to 15) and
  // 512 x (1 to 9), each power computed once with a single rounding.
  static const std::array<TExtended, 32 + 15 + 9> kPowers = [] {
    std::array<TExtended, 32 + 15 + 9> powers;
    const TExtendedRange range;
    for (std::size_t i = 0; i < powers.size(); ++i) {
      const unsigned long e = i < 32 ? i : i < 47 ? 32 * (i - 31) : 512 * (i - 46);
      TMpfrView power;
      mpfr_ui_pow_ui(power.Get(), 10, e, MPFR_RNDN);
      powers[i] = power.Value();
    }
    return powers;
  }();
  assert(exponent >= 0 && exponent < 5120);
  if (exponent < 32) return kPowers[static_cast<std::size_t>(exponent)];
  if (exponent % 512 == 0) return kPowers[static_cast<std::size_t>(46 + exponent / 512)];
  assert(exponent % 32 == 0 && exponent < 512);
  return kPowers[static_cast<std::size_t>(31 + exponent / 32)];
}

double TExtended::RoundToDouble() const noexcept {
  // A single rounding from the 64-bit value, onto the subnormal grid of
  // doubles where it is that small.
  TMpfrView x(*this);
  return mpfr_get_d(x.Get(), MPFR_RNDN);
}

TExtendedBits TExtended::Encoding() const noexcept {
  const std::uint16_t sign = negative_ ? 0x8000 : 0;
  switch (kind_) {
    case TKind::kiZero:
      return {sign, 0};
    case TKind::kiInfinite:
      return {static_cast<std::uint16_t>(sign | 0x7FFF), std::uint64_t{1} << 63};
    case TKind::kiNaN:
      return {0xFFFF, std::uint64_t{0xC} << 60};
    case TKind::kiRegular:
      break;
  }
  if (exponent_ < kMinNormalExponent) {
    // Subnormal: the significand counts units of 2^-16445; the bits shifted
    // out are zero because every result was rounded onto that grid.
    return {sign, significand_ >> (kMinNormalExponent - exponent_)};
  }
  return {static_cast<std::uint16_t>(sign | (exponent_ - 1 + kExponentBias)), significand_};
}

TExtended TExtended::FromEncoding(TExtendedBits bits) {
  TExtended value;
  value.negative_ = (bits.SignExponent & 0x8000) != 0;
  const int biased = bits.SignExponent & 0x7FFF;
  if (biased == 0x7FFF) {
    value.kind_ = (bits.Significand << 1) != 0 ? TKind::kiNaN : TKind::kiInfinite;
  } else if (biased == 0) {
    if (bits.Significand != 0) value.SetRegular(bits.Significand, 1 - kExponentBias - 63);
  } else {
    assert((bits.Significand >> 63) != 0);
    value.SetRegular(bits.Significand, biased - kExponentBias - 63);
  }
  return value;
}

}  // namespace gauss
