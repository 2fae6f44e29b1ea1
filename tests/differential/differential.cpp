/*
 * Draws seeded random systems and number texts, gives each case to both backends and compares the
 * two records. Every random choice comes from one stream, so the order and number of draws decide
 * all later cases: a draw added anywhere changes what a seed stands for. The systems are drawn
 * before the texts, so a given text depends on the number of systems as well as on the seed.
 * Mismatches and texts that do not read back are counted in the summary, and the first ten of each
 * count are described in the log.
 */
#include "differential.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string_view>
#include <utility>

#include <mpfr.h>

namespace gauss_differential {

namespace {

constexpr double kThreshold = 1e-8;  // the solver's PivotThreshold
constexpr int kEntryKinds = 9;

// Multiplies up from 1. The powers asked for here, 10 to 1000000, are exact in a double, so the
// division in Entry rounds just once.
double PowerOfTen(int n) {
  double p = 1;
  for (int i = 0; i < n; ++i)
    p *= 10;
  return p;
}

}  // namespace

// One entry of a system: 0 small integers, 1 decimals, 2 thirds and sevenths,
// 3 near the pivot threshold, 4 tiny (subnormals included), 5 huge, 6 zeros of
// either sign, 7 any finite double, 8 moderate magnitudes.
double TCaseGenerator::Entry(int kind) {
  // Both draws are made whatever the kind, even for kinds that use neither, so they are part of
  // the sequence a seed replays.
  const double sign = OneIn(2) ? -1.0 : 1.0;
  const auto significand = static_cast<double>(random_() >> 11);  // 53 bits
  switch (kind) {
    case 0:
      return static_cast<double>(Below(41)) - 20;
    case 1:
      return (static_cast<double>(Below(199999)) - 99999) /
             PowerOfTen(1 + static_cast<int>(Below(6)));
    case 2: {
      constexpr double kDivisors[] = {3, 6, 7, 9, 11};
      return (static_cast<double>(Below(61)) - 30) / kDivisors[Below(5)];
    }
    case 3:
      // The threshold itself, its two neighbouring doubles, values a varying step above or below
      // it, and values under 2^-26, 2^-27 or 2^-28; 1e-8 lies between 2^-27 (about 7.5e-9) and
      // 2^-26 (about 1.5e-8).
      switch (Below(6)) {
        case 0:
          return sign * kThreshold;
        case 1:
          return sign * std::nextafter(kThreshold, 0.0);
        case 2:
          return sign * std::nextafter(kThreshold, 1.0);
        case 3:
          // The step runs from 1 down to 2^-59: the first gives 2e-8, while from 2^-53 on the sum
          // rounds to 1 and gives the threshold itself.
          return sign * kThreshold * (1 + std::ldexp(1.0, -static_cast<int>(Below(60))));
        case 4:
          return sign * kThreshold * (1 - std::ldexp(1.0, -static_cast<int>(Below(60)) - 1));
        default:
          return sign * std::ldexp(significand, -53 - 26 - static_cast<int>(Below(3)));
      }
    case 4:
      return sign * std::ldexp(significand, -1074 - 52 + static_cast<int>(Below(230)));
    case 5:
      // At most 2^970 times a significand below 2^53, so the entry stays below 2^1023 and is
      // finite.
      return sign * std::ldexp(significand, 850 + static_cast<int>(Below(121)));
    case 6:
      return sign * 0.0;
    case 7:
      // An exponent field of all ones means infinity or NaN and is drawn again, about once in
      // 2048.
      for (;;) {
        const double value = std::bit_cast<double>(random_());
        if (std::isfinite(value)) return value;
      }
    default:
      return sign * std::ldexp(significand, -53 - 60 + static_cast<int>(Below(120)));
  }
}

TSystemInput TCaseGenerator::NextSystem() {
  // A palette of up to three kinds, small integers the most frequent.
  int palette[3];
  for (int& kind : palette)
    kind = OneIn(3) ? 0 : static_cast<int>(Below(kEntryKinds));
  const auto pick = [&] { return Entry(palette[Below(3)]); };
  TSystemInput input;
  // All twenty inputs are filled first, and the shapes below overwrite some of them. Three of the
  // eight shape draws leave the mixture as it is.
  for (double& value : input)
    value = pick();
  const auto at = [&input](int i, int j) -> double& {  // j = 5: the right-hand side
    // Rows and columns count from 1: at(2, 3) is input[7] and at(4, 5), the last right-hand side,
    // is input[19].
    return input[static_cast<std::size_t>(5 * (i - 1) + j - 1)];
  };
  switch (Below(8)) {
    case 0: {  // one row a multiple of another: a stop in Eliminate or BackSubstitute
      const int from = 1 + static_cast<int>(Below(3));
      // The second row lies from from + 1 to 4: with from = 3, Below(1) gives 0 and to is 4. The
      // rows differ, and Below never gets 0, which its remainder could not take.
      const int to = from + 1 + static_cast<int>(Below(static_cast<std::uint64_t>(4 - from)));
      // The factor may be 0, which makes the whole row zero. Products with a fraction are rounded,
      // so the row may miss an exact multiple by its last bits.
      const double factor = OneIn(2) ? Entry(0) : Entry(2);
      for (int j = 1; j <= 5; ++j)
        at(to, j) = at(from, j) * factor;
      break;
    }
    case 1:  // upper triangular, zeros of either sign below the diagonal
      for (int i = 2; i <= 4; ++i)
        for (int j = 1; j < i; ++j)
          at(i, j) = Entry(6);
      break;
    case 2:  // pivots near the threshold
      for (int i = 1; i <= 4; ++i)
        at(i, i) = Entry(3);
      break;
    case 3: {  // a column negligible on and below some row
      const int column = 1 + static_cast<int>(Below(4));
      // The halving matters: the largest entry of kind 3 is 2e-8, so what is written here is at
      // most 1e-8 in magnitude.
      for (int i = column; i <= 4; ++i)
        at(i, column) = OneIn(2) ? Entry(6) : Entry(3) * 0.5;
      break;
    }
    case 4:  // huge and tiny together: overflows and underflows
      for (double& value : input)
        value = Entry(static_cast<int>(std::array{3, 4, 5, 0}[Below(4)]));
      break;
    default:
      break;
  }
  return input;
}

std::string TCaseGenerator::DecimalDigits(int count) {
  std::string digits;
  for (int i = 0; i < count; ++i)
    digits += static_cast<char>('0' + Below(10));
  return digits;
}

// The decimal digits of a value next to a rounding boundary of 64 or 53
// bits: the midpoint of two neighbours, printed with 17 to 40 digits (so a
// little off the midpoint, on either side) or exactly where it is an integer.
std::string TCaseGenerator::BoundaryDigits(int* decimalExponent) {
  const int bits = OneIn(2) ? 64 : 53;
  mpfr_t value;
  mpfr_init2(value, 128);
  // The top bit is set before the shift, so the significand has exactly the chosen number of bits:
  // for 53 the shift is 11 and the result lies from 2^52 to 2^53 - 1.
  const std::uint64_t neighbour = (random_() | std::uint64_t{1} << 63) >> (64 - bits);
  // (2 x neighbour + 1) / 2 at a random binary exponent.
  const int exponent = OneIn(8) ? static_cast<int>(Below(16445 + 16384)) - 16445 - bits
                                : static_cast<int>(Below(2200)) - 1100 - bits;
  // The significand goes in as two 32-bit halves because unsigned long may have no more than 32
  // bits. Twice it plus 1 needs at most 65 of the 128 bits, so none of these steps rounds.
  mpfr_set_ui_2exp(value, static_cast<unsigned long>(neighbour >> 32), 32, MPFR_RNDN);
  mpfr_add_ui(value, value, static_cast<unsigned long>(neighbour & 0xFFFFFFFF), MPFR_RNDN);
  mpfr_mul_2ui(value, value, 1, MPFR_RNDN);
  mpfr_add_ui(value, value, 1, MPFR_RNDN);
  mpfr_mul_2si(value, value, exponent - 1, MPFR_RNDN);
  const int precision = 17 + static_cast<int>(Below(24));
  mpfr_exp_t e = 0;
  // MPFR returns the digits without a point, and e such that the value is 0.digits x 10^e. With 17
  // digits and e = 3, the digits read as an integer take the exponent 3 - 17 = -14. The rounding
  // direction decides on which side of the midpoint a text too short to hold it falls.
  char* digits = mpfr_get_str(nullptr, &e, 10, static_cast<std::size_t>(precision), value,
                              OneIn(2) ? MPFR_RNDD : MPFR_RNDU);
  std::string text(digits);
  mpfr_free_str(digits);
  mpfr_clear(value);
  *decimalExponent = static_cast<int>(e) - precision;  // the digits as an integer
  return text;
}

std::string TCaseGenerator::ValidText(const std::string& separator) {
  std::string text;
  // Writes digits x 10^exponent with the separator at position. Digits 12345, exponent 0 and
  // position 2 give 12, the separator, 345 and the exponent 3, which is the same value.
  const auto withSeparator = [&](std::string digits, int position, long exponent,
                                 bool withExponent) {
    position = std::clamp(position, 0, static_cast<int>(digits.size()));
    std::string out = digits.substr(0, static_cast<std::size_t>(position));
    if (position < static_cast<int>(digits.size()) || OneIn(4)) {
      out += separator;
      out += digits.substr(static_cast<std::size_t>(position));
    }
    // The exponent that keeps the value: the digits after the separator count
    // as fraction digits.
    const long shifted = exponent + static_cast<long>(digits.size()) - position;
    if (withExponent || shifted != 0) {
      out += OneIn(2) ? 'e' : 'E';
      if (shifted < 0) {
        out += '-';
      } else if (OneIn(3)) {
        out += '+';
      }
      out += std::string(Below(4) == 0 ? Below(4) : 0, '0');
      out += std::to_string(std::labs(shifted));
    }
    return out;
  };
  switch (Below(16)) {
    case 0:
    case 1:
    case 2: {  // a double written with 1 to 25 digits
      const double value = std::fabs(Entry(static_cast<int>(Below(kEntryKinds))));
      char buffer[64];
      const auto written =
          std::to_chars(buffer, buffer + sizeof buffer, value,
                        OneIn(3) ? std::chars_format::general : std::chars_format::scientific,
                        static_cast<int>(Below(25)));
      // to_chars writes a full stop whatever the locale, so the case's separator is put in its
      // place.
      for (const char c : std::string_view(buffer, static_cast<std::size_t>(written.ptr - buffer)))
        text += c == '.' ? separator : std::string(1, c);
      break;
    }
    case 3:
    case 4: {  // long digit strings
      const std::string digits = DecimalDigits(20 + static_cast<int>(Below(60)));
      const long exponent = static_cast<long>(Below(700)) - 350;
      text = withSeparator(digits, static_cast<int>(Below(digits.size() + 1)), exponent, OneIn(2));
      break;
    }
    case 5:
    case 6:
    case 7:
    case 8: {  // digits next to a rounding boundary
      int exponent = 0;
      const std::string digits = BoundaryDigits(&exponent);
      text = withSeparator(digits, static_cast<int>(Below(digits.size() + 1)), exponent, false);
      break;
    }
    case 9:
    case 10: {  // extreme exponents
      const std::string digits = DecimalDigits(1 + static_cast<int>(Below(25)));
      long exponent = 4900 + static_cast<long>(Below(100));
      if (OneIn(2)) exponent = -exponent;
      // The 80-bit extended format ends near 1.2e4932 and its smallest subnormal is near
      // 3.6e-4951, so these exponents fall on both sides of its limits.
      if (OneIn(3)) exponent = std::array{4931L, 4932L, 4933L, -4950L, -4951L, -4960L}[Below(6)];
      std::string leading;
      if (OneIn(4)) leading = std::string(Below(200), '0');  // fraction digits down to -5120
      const std::string fraction = leading + digits;
      // At most two digits stand before the separator, so the written exponent grows by nearly the
      // whole digit count. The last argument forces an exponent, which the search for e below
      // needs.
      text = withSeparator(fraction, static_cast<int>(Below(3)), exponent, true);
      // Keep the exponent within 4999 so that the text is valid.
      const std::size_t e = text.find_last_of("eE");
      const long written = std::stol(text.substr(e + 1));
      // An exponent of 4990 with 25 fraction digits is written as 5015 and cut to 4999 here. The
      // value changes, which does not matter: both backends read the same text.
      if (std::labs(written) > 4999)
        text = text.substr(0, e + 1) + (written < 0 ? "-4999" : "4999");
      break;
    }
    case 11: {  // integers around 2^64, where the digits stop being exact
      // The sum may wrap around 2^64. A draw of 0 wraps to 999, which stands for 2^64 + 999 and is
      // spelled as the leading digits of 2^64 followed by 1616 + 999 = 2615; a draw of 1000 gives
      // 2^64 - 1 and is printed directly.
      const std::uint64_t near = std::numeric_limits<std::uint64_t>::max() - Below(2000) + 1000;
      text = near > 1000 ? std::to_string(near) : "1844674407370955" + std::to_string(1616 + near);
      if (OneIn(2)) text += DecimalDigits(static_cast<int>(Below(4)));
      if (OneIn(2)) text += separator + DecimalDigits(static_cast<int>(Below(5)));
      break;
    }
    case 12: {  // short everyday texts
      constexpr const char* kShort[] = {
          "0", "1", "125", "5", "", "0", "00", "2", "999999999999999"};
      text = kShort[Below(9)];
      if (OneIn(2)) text += separator + DecimalDigits(static_cast<int>(Below(4)));
      if (text.empty()) text = OneIn(2) ? separator : separator + "5";
      if (OneIn(3)) text += std::string(OneIn(2) ? "e" : "E") + std::to_string(Below(30));
      break;
    }
    case 13:
      // About one text in 1024 comes here. These returns skip the sign and blanks added at the
      // end, which keeps the lengths exact; the first two write the value 1 with 4933 and 4934
      // digits before the exponent.
      if (OneIn(64)) {  // long texts: the digit limit and the message buffer
        switch (Below(4)) {
          case 0:
            return "1" + std::string(4932, '0') + "e-4932";
          case 1:
            return "1" + std::string(4933, '0') + "e-4933";
          case 2:
            return std::string(4058 - Below(2), '7');
          default:
            return std::string(4059 + Below(2), '#');
        }
      }
      [[fallthrough]];
    default: {  // moderate values with a handful of digits
      const std::string digits = DecimalDigits(1 + static_cast<int>(Below(19)));
      text = withSeparator(digits, static_cast<int>(Below(digits.size() + 1)),
                           static_cast<long>(Below(60)) - 30, OneIn(4));
      break;
    }
  }
  const char* kSigns[] = {"", "", "", "-", "+"};
  text = kSigns[Below(5)] + text;
  if (OneIn(6)) text = std::string(1 + Below(3), ' ') + text;
  if (OneIn(6)) text += std::string(1 + Below(3), ' ');
  return text;
}

TTextCase TCaseGenerator::NextText() {
  TTextCase c;
  // One character assigned, not a C string: GCC 12 at -O3 takes the latter
  // for an overlapping copy (a false -Wrestrict).
  c.Separator.assign(1, OneIn(2) ? '.' : ',');
  // The text is written with the separator just chosen. The swap at the end comes after that, so
  // one text in ten is read with the separator it was not written for.
  c.Text = ValidText(c.Separator);
  if (OneIn(4)) {  // corruptions: another character in, out or instead
    // The last two characters are single bytes above 0x7F, drawn one at a time, so an edited text
    // need not be valid UTF-8. No line break is among them, as the line format of the written
    // cases requires.
    static constexpr std::string_view kAlphabet = " +-.,eE0123456789\txI\xD9\xAB";
    const int edits = 1 + static_cast<int>(Below(3));
    for (int i = 0; i < edits; ++i) {
      // The end counts as a position: an insertion there appends, while removal and replacement do
      // nothing, which also covers a text already emptied by earlier edits.
      const std::size_t at = Below(c.Text.size() + 1);
      const char replacement = kAlphabet[Below(kAlphabet.size())];
      switch (Below(3)) {
        case 0:
          c.Text.insert(at, 1, replacement);
          break;
        case 1:
          if (at < c.Text.size()) c.Text.erase(at, 1);
          break;
        default:
          if (at < c.Text.size()) c.Text[at] = replacement;
          break;
      }
    }
  }
  if (OneIn(10)) c.Separator.assign(1, c.Separator == "." ? ',' : '.');
  return c;
}

// The largest double is about 1.7976931348623157e308. Rounded to fifteen digits it becomes
// 1.79769313486232E308, which is above it and so overflows when read.
bool IsLargestDoubleText(const std::string& text, const std::string& separator) {
  const std::string largest = "1" + separator + "79769313486232E308";
  return text == largest || text == "-" + largest;
}

namespace {

// The hexadecimal form shows the double exactly and keeps the sign of a zero, so a difference in
// the last bit is visible in the log.
void PrintBits(std::ostream& out, std::uint64_t bits) {
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, " %a", std::bit_cast<double>(bits));
  out << buffer;
}

void Describe(std::ostream& out, const char* name, const TSystemRecord& r) {
  out << "  " << name << ": Eliminate " << EndName(r.Elimination) << ", sign";
  PrintBits(out, r.ExchangeSign);
  out << "\n    eliminated:";
  for (const std::uint64_t bits : r.Eliminated)
    PrintBits(out, bits);
  for (const auto& [variant, v] : {std::pair{"Kivo_Pro", r.KivoPro}, {"Ternova", r.Ternova}}) {
    out << "\n    " << variant << ": BackSubstitute " << EndName(v.BackSubstitution)
        << ", solution";
    for (const std::uint64_t bits : v.Solution)
      PrintBits(out, bits);
    out << ", Determinant " << EndName(v.Determinant);
    PrintBits(out, v.DeterminantBits);
  }
  out << "\n    texts: " << r.Texts << "\n";
}

void Describe(std::ostream& out, const char* name, const TTextRecord& r) {
  char encoding[48];
  std::snprintf(encoding, sizeof encoding, "{0x%04X, 0x%016llX}", r.SignExponent,
                static_cast<unsigned long long>(r.Significand));
  out << "  " << name << ": " << (r.Accepted ? "accepted " : "rejected ") << encoding
      << ", message '" << r.Message << "', store " << EndName(r.Store);
  PrintBits(out, r.Stored);
  out << ", text '" << r.Formatted << "', read again " << EndName(r.Reread);
  PrintBits(out, r.RereadBits);
  out << " '" << r.RereadText << "'\n";
}

// A value that was not stored has nothing to read back and passes. Otherwise the texts are
// compared, not the bits, because neighbouring doubles can share one text, as the four largest do.
bool RoundTrips(const TTextRecord& r, const std::string& separator) {
  if (r.Store != TEnd::enCompleted) return true;
  if (r.Reread == TEnd::enOverflow) return IsLargestDoubleText(r.Formatted, separator);
  return r.Reread == TEnd::enCompleted && r.RereadText == r.Formatted;
}

constexpr long kReportedMismatches = 10;

}  // namespace

TDifferentialSummary RunDifferential(std::uint64_t seed, long systems, long texts,
                                     std::ostream& log) {
  const TBackendRun& native = NativeRun();
  const TBackendRun& mpfr = MpfrRun();
  TDifferentialSummary summary;
  TCaseGenerator generator(seed);
  // Counts a mismatch and tells whether there is still room to describe it. It stands on the right
  // of && below, so it runs just for records that differ.
  const auto report = [&](const char* what, long index) {
    ++summary.Mismatches;
    if (summary.Mismatches <= kReportedMismatches)
      log << what << " " << index << " of seed " << seed << " differs between backends:\n";
    return summary.Mismatches <= kReportedMismatches;
  };

  for (long n = 0; n < systems; ++n) {
    const TSystemInput input = generator.NextSystem();
    const TSystemRecord a = native.Solve(input);
    const TSystemRecord b = mpfr.Solve(input);
    ++summary.Systems;
    // The outcome figures are taken from the native record alone; where the backends disagree, the
    // mismatch count shows it.
    summary.EliminationCompleted += a.Elimination == TEnd::enCompleted;
    summary.EliminationStopped += a.Elimination == TEnd::enStopped;
    summary.EliminationOverflow += a.Elimination == TEnd::enOverflow;
    summary.SolvedKivoPro += a.KivoPro.Determinant == TEnd::enCompleted;
    summary.SolvedTernova += a.Ternova.Determinant == TEnd::enCompleted;
    // A system counts once here, however many of the four steps overflowed.
    summary.OverflowAfterElimination += a.KivoPro.BackSubstitution == TEnd::enOverflow ||
                                        a.KivoPro.Determinant == TEnd::enOverflow ||
                                        a.Ternova.BackSubstitution == TEnd::enOverflow ||
                                        a.Ternova.Determinant == TEnd::enOverflow;
    summary.VariantsDiffer += !(a.KivoPro == a.Ternova);
    if (!(a == b) && report("System", n)) {
      log << "  input:";
      for (const double value : input)
        PrintBits(log, std::bit_cast<std::uint64_t>(value));
      log << "\n";
      Describe(log, native.Name, a);
      Describe(log, mpfr.Name, b);
    }
  }

  for (long n = 0; n < texts; ++n) {
    const TTextCase c = generator.NextText();
    const TTextRecord a = native.Read(c.Text, c.Separator);
    const TTextRecord b = mpfr.Read(c.Text, c.Separator);
    ++summary.Texts;
    summary.TextsAccepted += a.Accepted;
    summary.TextsRejected += !a.Accepted;
    summary.StoreOverflow += a.Store == TEnd::enOverflow;
    // The mask drops the sign bit, so a negative zero is a zero too.
    const bool extendedZero = (a.SignExponent & 0x7FFF) == 0 && a.Significand == 0;
    // A text such as 1e-400 has a non-zero extended value but lies below the smallest double,
    // about 4.9e-324, so a completed store of it counts here.
    summary.StoredSubnormalOrZero +=
        a.Accepted && !extendedZero && a.Store == TEnd::enCompleted &&
        std::fabs(std::bit_cast<double>(a.Stored)) < std::numeric_limits<double>::min();
    summary.ExtendedSubnormal += a.Accepted && !extendedZero && (a.SignExponent & 0x7FFF) == 0;
    if (!(a == b) && report("Text", n)) {
      log << "  text '" << c.Text << "' with separator '" << c.Separator << "'\n";
      Describe(log, native.Name, a);
      Describe(log, mpfr.Name, b);
    }
    // Each backend's record is checked by itself, which also finds a failure both share and the
    // comparison above cannot see; such a text counts twice.
    for (const auto* r : {&a, &b}) {
      if (RoundTrips(*r, c.Separator)) continue;
      ++summary.RoundTripFailures;
      if (summary.RoundTripFailures <= kReportedMismatches) {
        log << "Text " << n << " of seed " << seed << " does not read back: '" << c.Text << "'\n";
        Describe(log, r == &a ? native.Name : mpfr.Name, *r);
      }
    }
  }
  return summary;
}

// An Eliminate that ended as invalid is in none of the three figures in the first bracket, so they
// can add up to less than the number of systems.
void PrintSummary(const TDifferentialSummary& s, std::ostream& out) {
  out << "systems: " << s.Systems << " (Eliminate completed " << s.EliminationCompleted
      << ", stopped " << s.EliminationStopped << ", overflow " << s.EliminationOverflow
      << "; solved through the determinant: Kivo_Pro " << s.SolvedKivoPro << ", Ternova "
      << s.SolvedTernova << "; overflow after Eliminate " << s.OverflowAfterElimination
      << "; variants differ " << s.VariantsDiffer << ")\n"
      << "texts: " << s.Texts << " (accepted " << s.TextsAccepted << ", rejected "
      << s.TextsRejected << "; store overflow " << s.StoreOverflow
      << "; stored as subnormal or zero " << s.StoredSubnormalOrZero << "; extended subnormal "
      << s.ExtendedSubnormal << ")\n"
      << "disagreements between the backends: " << s.Mismatches
      << "; texts that do not read back: " << s.RoundTripFailures << "\n";
}

}  // namespace gauss_differential
