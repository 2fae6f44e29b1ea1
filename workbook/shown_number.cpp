/*
 * Turns a double into the text a spreadsheet cell shows, working on decimal digits instead of the
 * binary value. ShownNumber splits the value into sign, 15 digits and exponent, rounds those
 * digits again to the places of the shape, and lays them out as fixed, scientific, percentage or
 * general text. ShapeOfFormatCode and ShapeOfBuiltinFormat supply the shape from a format code or
 * a format id. The functions share no state.
 */
#include "workbook/shown_number.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace gauss::workbook {

namespace {

constexpr int kShownDigits = 15;

// A decimal: Digits (no leading zero unless the value is 0) times
// 10^(Exponent - Digits.size() + 1), so Exponent is that of the first digit.
struct TDecimal {
  bool Negative = false;
  std::string Digits;
  int Exponent = 0;
};

// value rounded to 15 significant digits; printf's rounding of the binary
// value to 15 digits is exact and, for the text, ties cannot occur: no double
// lies exactly halfway between two 15-digit decimals of its binade except
// those with at most 15 digits of their own.
TDecimal FifteenDigits(double value) {
  char text[64];
  // One digit stands before the point and 14 after it, so the printed exponent is already that of
  // the first digit.
  std::snprintf(text, sizeof text, "%.*e", kShownDigits - 1, value);
  TDecimal decimal;
  const char* p = text;
  if (*p == '-') {
    decimal.Negative = true;
    ++p;
  }
  for (; *p != 'e'; ++p)
    if (*p != '.') decimal.Digits += *p;
  decimal.Exponent = std::atoi(p + 1);
  return decimal;
}

bool IsZero(const TDecimal& decimal) {
  return decimal.Digits.find_first_not_of('0') == std::string::npos;
}

// Keeps the digits down to 10^lowest, rounding half away from zero.
void RoundAt(TDecimal& decimal, int lowest) {
  // 2.675 to two places has Exponent 0 and lowest -2, so keep is 3 and the fourth digit, a 5,
  // rounds it up to 2.68. The binary value lies slightly below 2.675; the earlier rounding to 15
  // digits is what makes it a tie.
  const int keep = decimal.Exponent - lowest + 1;  // digits kept
  if (keep >= static_cast<int>(decimal.Digits.size())) {
    decimal.Digits.append(static_cast<std::size_t>(keep) - decimal.Digits.size(), '0');
    return;
  }
  // The first digit lies at least two places below lowest, so the value is under a tenth of the
  // last unit kept and rounds to 0.
  if (keep < 0) {
    decimal.Digits = "0";
    decimal.Exponent = lowest;
    return;
  }
  const bool up = decimal.Digits[static_cast<std::size_t>(keep)] >= '5';
  decimal.Digits.resize(static_cast<std::size_t>(keep));
  if (up) {
    // Carries to the left: 9.96 to one place keeps 99, turns both nines to 0 and inserts a 1,
    // giving 100 with Exponent 1, that is 10.0. With keep 0 the 1 is inserted at once, so 0.6
    // becomes 1.
    std::size_t i = decimal.Digits.size();
    for (;;) {
      if (i == 0) {
        decimal.Digits.insert(decimal.Digits.begin(), '1');
        ++decimal.Exponent;
        break;
      }
      --i;
      if (decimal.Digits[i] != '9') {
        ++decimal.Digits[i];
        break;
      }
      decimal.Digits[i] = '0';
    }
  }
  if (decimal.Digits.empty()) {
    decimal.Digits = "0";
    decimal.Exponent = lowest;
  }
}

// The digits of decimal from 10^Exponent down to 10^lowest in fixed notation,
// without a sign.
std::string Fixed(const TDecimal& decimal, int lowest, const TDecimalSeparator& separator) {
  std::string text;
  // Starts at the units or higher, so that 0.05 gets its leading 0.
  const int highest = std::max(decimal.Exponent, 0);
  for (int position = highest; position >= lowest; --position) {
    if (position == -1) text += separator.Utf8();
    const int index = decimal.Exponent - position;
    const bool inside = index >= 0 && index < static_cast<int>(decimal.Digits.size());
    text += inside ? decimal.Digits[static_cast<std::size_t>(index)] : '0';
  }
  return text;
}

std::string ExponentText(int exponent) {
  char text[16];
  std::snprintf(text, sizeof text, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
  return text;
}

std::string General(TDecimal decimal, const TDecimalSeparator& separator) {
  // Zero must not come here, since no digit would be left; the nkGeneral case returns it earlier.
  const std::size_t last = decimal.Digits.find_last_not_of('0');
  decimal.Digits.resize(last + 1);
  const int lowest = decimal.Exponent - static_cast<int>(decimal.Digits.size()) + 1;
  std::string text = decimal.Negative ? "-" : "";
  if (decimal.Exponent < -4 || decimal.Exponent >= kShownDigits) {
    text += decimal.Digits[0];
    if (decimal.Digits.size() > 1) {
      text += separator.Utf8();
      text.append(decimal.Digits, 1);
    }
    return text + ExponentText(decimal.Exponent);
  }
  // For 1500 the digits are 15 and lowest is 2; the bound of 0 makes Fixed write the zeros down to
  // the units.
  return text + Fixed(decimal, std::min(lowest, 0), separator);
}

}  // namespace

std::string ShownNumber(double value, const TNumberShape& shape,
                        const TDecimalSeparator& separator) {
  if (!std::isfinite(value)) return "#NUM!";
  TDecimal decimal = FifteenDigits(value);
  // Negative zero loses its sign here.
  if (IsZero(decimal)) decimal = TDecimal{false, "0", 0};
  switch (shape.Kind) {
    case TNumberShape::nkGeneral:
      if (IsZero(decimal)) return "0";
      return General(decimal, separator);
    case TNumberShape::nkScientific: {
      if (IsZero(decimal)) {
        decimal.Digits.assign(static_cast<std::size_t>(shape.Places) + 1, '0');
      } else {
        // Keeps Places + 1 digits. A carry leaves one more, a 0 at the end, which the append below
        // cuts off: 9.996 with two places gives 1.00E+01.
        RoundAt(decimal, decimal.Exponent - shape.Places);
      }
      std::string text = decimal.Negative ? "-" : "";
      text += decimal.Digits[0];
      if (shape.Places > 0) {
        text += separator.Utf8();
        text.append(decimal.Digits, 1, static_cast<std::size_t>(shape.Places));
      }
      return text + ExponentText(decimal.Exponent);
    }
    case TNumberShape::nkFixed:
    case TNumberShape::nkPercent: {
      // The factor of a hundred goes into the exponent, which is exact, and the rounding follows
      // it: 0.125 without decimals is 12.5 and then 13%.
      if (shape.Kind == TNumberShape::nkPercent) decimal.Exponent += 2;
      RoundAt(decimal, -shape.Places);
      // Asked after the rounding, so that -0.004 with two places reads 0.00 without a minus.
      const bool negative = decimal.Negative && !IsZero(decimal);
      std::string text = negative ? "-" : "";
      text += Fixed(decimal, -shape.Places, separator);
      if (shape.Kind == TNumberShape::nkPercent) text += '%';
      return text;
    }
  }
  return General(decimal, separator);
}

TNumberShape ShapeOfFormatCode(std::string_view code) {
  // The first section, without quoted text, escapes and [colour]/[$-locale].
  std::string plain;
  bool quoted = false;
  // Of "#,##0.00_);(#,##0.00)" this leaves "#,##0.00": the underscore drops the parenthesis after
  // it and the semicolon ends the scan.
  for (std::size_t i = 0; i < code.size(); ++i) {
    const char c = code[i];
    if (quoted) {
      quoted = c != '"';
      continue;
    }
    if (c == '"') {
      quoted = true;
    } else if (c == ';') {
      break;
    } else if (c == '\\' || c == '_' || c == '*') {
      ++i;  // the next character is a literal, a padding or a fill
    } else if (c == '[') {
      const std::size_t close = code.find(']', i);
      if (close == std::string_view::npos) break;
      i = close;
    } else if (c != ' ') {
      plain += c;
    }
  }
  TNumberShape shape;
  std::size_t i = 0;
  // The whole part: digits placeholders, possibly grouped.
  bool whole = false;
  while (i < plain.size() && (plain[i] == '0' || plain[i] == '#' || plain[i] == ',')) {
    whole = whole || plain[i] == '0' || plain[i] == '#';
    ++i;
  }
  if (!whole) return {};
  int places = 0;
  if (i < plain.size() && plain[i] == '.') {
    ++i;
    while (i < plain.size() && (plain[i] == '0' || plain[i] == '#')) {
      ++places;
      ++i;
    }
  }
  shape.Places = std::min(places, 30);
  const std::string_view rest = std::string_view(plain).substr(i);
  // What follows the digits decides the kind; any other rest, such as the ?/? of a fraction, makes
  // the code General.
  if (rest.empty()) {
    shape.Kind = TNumberShape::nkFixed;
  } else if (rest == "%") {
    shape.Kind = TNumberShape::nkPercent;
  } else if ((rest.starts_with("E+") || rest.starts_with("E-") || rest.starts_with("e+") ||
              rest.starts_with("e-")) &&
             rest.size() > 2 && rest.find_first_not_of('0', 2) == std::string_view::npos) {
    shape.Kind = TNumberShape::nkScientific;
  } else {
    return {};
  }
  return shape;
}

TNumberShape ShapeOfBuiltinFormat(long id) noexcept {
  switch (id) {
    // Ids 3 and 4 are 1 and 2 with thousands grouping, which is not shown, so they share their
    // shapes.
    case 1:
    case 3:
      return {TNumberShape::nkFixed, 0};
    case 2:
    case 4:
      return {TNumberShape::nkFixed, 2};
    case 9:
      return {TNumberShape::nkPercent, 0};
    case 10:
      return {TNumberShape::nkPercent, 2};
    case 11:
      return {TNumberShape::nkScientific, 2};
    case 48:
      return {TNumberShape::nkScientific, 1};
    default:
      return {};
  }
}

}  // namespace gauss::workbook
