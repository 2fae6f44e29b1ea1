// Runs the cases of gauss_differential_cases on this build's own core and
// writes every result as one line of text, so that two builds (the x87 one on
// x86-64, the MPFR one on arm64) can be compared byte for byte:
//   gauss_differential_replay < cases > results
// A system gives how Eliminate ended, the exchange sign, the eliminated system,
// each variant's back substitution and determinant (all as the bits of each
// double) and the texts of all of them; a text gives whether it was accepted,
// the 80-bit encoding of its value or the exception's message, the stored
// double, its text, and the double and text when that text is read again.
#include <bit>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>

#include "backend_run.h"

namespace gauss_differential {

// This build's core, through backend_run.cpp compiled against it.
const TBackendRun& CoreRun();

namespace {

void PutBits(std::string& out, std::uint64_t bits) {
  char buffer[24];
  std::snprintf(buffer, sizeof buffer, " %016" PRIx64, bits);
  out += buffer;
}

std::string SystemLine(const TSystemRecord& r) {
  std::string out = "S ";
  out += EndName(r.Elimination);
  PutBits(out, r.ExchangeSign);
  for (const std::uint64_t bits : r.Eliminated)
    PutBits(out, bits);
  for (const TVariantRecord* v : {&r.KivoPro, &r.Ternova}) {
    out += " | ";
    out += EndName(v->BackSubstitution);
    for (const std::uint64_t bits : v->Solution)
      PutBits(out, bits);
    out += ' ';
    out += EndName(v->Determinant);
    PutBits(out, v->DeterminantBits);
  }
  out += " | ";
  out += r.Texts;
  return out;
}

std::string TextLine(const TTextRecord& r) {
  std::string out = r.Accepted ? "T accepted" : "T rejected";
  char encoding[32];
  std::snprintf(encoding, sizeof encoding, " %04X:%016" PRIX64, r.SignExponent, r.Significand);
  out += encoding;
  out += " '" + r.Message + "' ";
  out += EndName(r.Store);
  PutBits(out, r.Stored);
  out += " '" + r.Formatted + "' ";
  out += EndName(r.Reread);
  PutBits(out, r.RereadBits);
  out += " '" + r.RereadText + "'";
  return out;
}

}  // namespace

}  // namespace gauss_differential

int main() {
  using namespace gauss_differential;
  const TBackendRun& run = CoreRun();
  std::cerr << "gauss_differential_replay: backend " << run.Name << "\n";
  std::string line;
  long number = 0;
  while (std::getline(std::cin, line)) {
    ++number;
    const std::string_view view = line;
    std::string result;
    if (view.starts_with("S\t")) {
      TSystemInput input{};
      std::size_t at = 1;
      for (double& value : input) {
        if (at >= view.size() || view[at] != '\t') break;
        const std::string field(view.substr(at + 1, 16));
        value = std::bit_cast<double>(static_cast<std::uint64_t>(std::stoull(field, nullptr, 16)));
        at += 17;
      }
      if (at != view.size()) {
        std::cerr << "gauss_differential_replay: line " << number << ": bad system\n";
        return 2;
      }
      result = SystemLine(run.Solve(input));
    } else if (view.starts_with("T\t")) {
      const std::size_t tab = view.find('\t', 2);
      if (tab == std::string_view::npos) {
        std::cerr << "gauss_differential_replay: line " << number << ": bad text case\n";
        return 2;
      }
      result = TextLine(run.Read(view.substr(tab + 1), view.substr(2, tab - 2)));
    } else {
      std::cerr << "gauss_differential_replay: line " << number << ": unknown case\n";
      return 2;
    }
    result += '\n';
    std::cout << result;
  }
  std::cout.flush();
  return std::cout ? EXIT_SUCCESS : EXIT_FAILURE;
}
