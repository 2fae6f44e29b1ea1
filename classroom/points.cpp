/*
 * Reads a teacher's points file into a scheme and turns points back into Czech text. Points are
 * whole hundredths throughout, so sums are exact and fractions such as 1,5 need no floating point.
 * PointsWord builds on PointsText and adds only the noun.
 */
#include "classroom/points.h"

#include <algorithm>

#include "batch/system_reader.h"

namespace gauss::batch {

// An empty text gives the default scheme, and a key given twice keeps its last value.
TPointsScheme ReadPointsScheme(std::string_view text, const std::string& name) {
  TPointsScheme scheme;
  // Left in place, the byte-order mark would become part of the first line and make its key
  // unknown.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  long number = 0;
  for (std::size_t from = 0; from < text.size();) {
    std::size_t end = text.find('\n', from);
    if (end == std::string_view::npos) end = text.size();
    std::string line(text.substr(from, end - from));
    from = end + 1;
    ++number;
    if (const std::size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    // Trimming "\r" too lets files with Windows line ends read the same.
    const auto trim = [](const std::string& t) {
      const std::size_t a = t.find_first_not_of(" \t\r");
      if (a == std::string::npos) return std::string();
      return t.substr(a, t.find_last_not_of(" \t\r") - a + 1);
    };
    line = trim(line);
    if (line.empty()) continue;
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos)
      throw TInputError(name, number, "očekáváno „klíč = body“, například „krok1 = 2“");
    std::string key = trim(line.substr(0, equals));
    // Spaces inside the key are dropped, so "krok 1" works as "krok1".
    std::erase(key, ' ');
    const std::string value = trim(line.substr(equals + 1));
    long* target = nullptr;
    if (key == "krok1") target = &scheme.Steps[0];
    if (key == "krok2") target = &scheme.Steps[1];
    if (key == "krok3") target = &scheme.Steps[2];
    if (key == "reseni" || key == "řešení") target = &scheme.Solution;
    if (key == "determinant") target = &scheme.Determinant;
    if (target == nullptr)
      throw TInputError(
          name, number,
          "neznámý klíč „" + key + "“; klíče jsou krok1, krok2, krok3, reseni, determinant");
    // A whole number or a decimal with one or two places, "." or ",".
    long whole = 0, hundredths = 0;
    std::size_t i = 0;
    bool digits = false;
    // Stopping once the number passes 1000 keeps it from overflowing: "12345" stops at 1234, and
    // the digit left over fails the check below.
    for (; i < value.size() && value[i] >= '0' && value[i] <= '9' && whole <= 1000; ++i) {
      whole = whole * 10 + (value[i] - '0');
      digits = true;
    }
    bool ok = digits;
    if (ok && i < value.size() && (value[i] == '.' || value[i] == ',')) {
      ++i;
      int places = 0;
      // Up to three digits are read so that a third one is noticed and refused. "1,5" gives 5 with
      // one place, scaled to 50, hence 150 in all; "2," has no place and fails.
      for (; i < value.size() && value[i] >= '0' && value[i] <= '9' && places < 3; ++i, ++places)
        hundredths = hundredths * 10 + (value[i] - '0');
      ok = places >= 1 && places <= 2;
      if (places == 1) hundredths *= 10;
    }
    if (!ok || i != value.size() || whole > 1000 || (whole == 1000 && hundredths > 0))
      throw TInputError(name, number,
                        "body „" + value +
                            "“ nejsou číslo od 0 do 1000 (celé, nebo s nejvýš dvěma "
                            "desetinnými místy)");
    *target = whole * 100 + hundredths;
  }
  return scheme;
}

long TotalPoints(const TPointsScheme& scheme) noexcept {
  return scheme.Steps[0] + scheme.Steps[1] + scheme.Steps[2] + scheme.Solution + scheme.Determinant;
}

// Expects no negative number. 250 gives "2,5" with a comma separator, and 205 gives "2,05", where
// the added zero keeps it apart from 2,5.
std::string PointsText(long hundredths, const TDecimalSeparator& separator) {
  std::string text = std::to_string(hundredths / 100);
  const long rest = hundredths % 100;
  if (rest != 0) {
    text += separator.Utf8();
    text +=
        rest % 10 == 0 ? std::to_string(rest / 10) : (rest < 10 ? "0" : "") + std::to_string(rest);
  }
  return text;
}

std::string PointsWord(long hundredths, const TDecimalSeparator& separator) {
  const std::string number = PointsText(hundredths, separator);
  // The fraction is tested first, since 150 has the whole part 1 and would otherwise take "bod".
  if (hundredths % 100 != 0) return number + " bodu";
  const long whole = hundredths / 100;
  if (whole == 1) return number + " bod";
  if (whole >= 2 && whole <= 4) return number + " body";
  return number + " bodů";
}

}  // namespace gauss::batch
