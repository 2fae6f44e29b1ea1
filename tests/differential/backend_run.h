// The elimination core seen through plain records, so that one process can run
// it on both arithmetic backends and compare the results case by case. Each
// backend's entry (NativeRun, MpfrRun) lives in its own copy of backend_run.cpp,
// compiled against that backend's twin of the core.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace gauss_differential {

// Equation by equation: the four coefficients, then the right-hand side.
using TSystemInput = std::array<double, 20>;

// How one solver operation ended.
enum class TEnd : std::uint8_t { enNotRun, enCompleted, enStopped, enOverflow, enInvalid };

// The end as one word, as the replay's lines and the differential's reports
// write it.
inline const char* EndName(TEnd end) {
  switch (end) {
    case TEnd::enNotRun:
      return "not-run";
    case TEnd::enCompleted:
      return "completed";
    case TEnd::enStopped:
      return "stopped";
    case TEnd::enOverflow:
      return "overflow";
    case TEnd::enInvalid:
      return "invalid";
  }
  return "?";
}

// One variant's back substitution and determinant after a completed Eliminate.
struct TVariantRecord {
  TEnd BackSubstitution = TEnd::enNotRun;
  std::array<std::uint64_t, 4> Solution{};  // bits, as far as it came
  TEnd Determinant = TEnd::enNotRun;
  std::uint64_t DeterminantBits = 0;
  friend bool operator==(const TVariantRecord&, const TVariantRecord&) = default;
};

struct TSystemRecord {
  TEnd Elimination = TEnd::enNotRun;
  std::uint64_t ExchangeSign = 0;
  std::array<std::uint64_t, 20> Eliminated{};  // bits, equation by equation
  TVariantRecord KivoPro;
  TVariantRecord Ternova;
  // FormatNumber of every value above, "|" between them.
  std::string Texts;
  friend bool operator==(const TSystemRecord&, const TSystemRecord&) = default;
};

struct TTextRecord {
  bool Accepted = false;
  std::string Message;  // of the EConvertError when rejected
  std::uint16_t SignExponent = 0;
  std::uint64_t Significand = 0;
  TEnd Store = TEnd::enNotRun;  // kCompleted, or kOverflow when the value is beyond a double
  std::uint64_t Stored = 0;
  std::string Formatted;  // FormatNumber of the stored double
  // The formatted text read and stored again: enCompleted with its bits, or
  // enOverflow (the text of the four largest doubles), or enInvalid when it was
  // rejected, which never happens.
  TEnd Reread = TEnd::enNotRun;
  std::uint64_t RereadBits = 0;
  std::string RereadText;  // FormatNumber of the double stored the second time
  friend bool operator==(const TTextRecord&, const TTextRecord&) = default;
};

struct TBackendRun {
  const char* Name;
  // Eliminate, then for each variant on a copy BackSubstitute and
  // Determinant, each stopping where the program would.
  TSystemRecord (*Solve)(const TSystemInput& input);
  // ParseNumber with the given separator (one character as UTF-8), the store,
  // FormatNumber and the second reading.
  TTextRecord (*Read)(std::string_view text, std::string_view separator);
};

const TBackendRun& NativeRun();
const TBackendRun& MpfrRun();

}  // namespace gauss_differential
