// libFuzzer target for ParseNumber. The first byte picks the separator ("."
// "," or the two-byte "٫"), the rest is the text. Every text is read on both
// arithmetic backends; the run fails when a reading crashes, when the two
// backends differ in anything (acceptance, message, bits, store, texts), or
// when an accepted value's text does not read back to the same text (the text
// of the four largest doubles excepted, which reads back beyond the double
// range).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "backend_run.h"
#include "differential.h"

namespace {

using gauss_differential::TEnd;
using gauss_differential::TTextRecord;

[[noreturn]] void Fail(const char* what, std::string_view text) {
  std::fprintf(stderr, "%s: '%.*s'\n", what, static_cast<int>(text.size()), text.data());
  std::abort();
}

void CheckRoundTrip(const TTextRecord& r, const std::string& separator, std::string_view text) {
  if (r.Store != TEnd::enCompleted) return;
  if (r.Reread == TEnd::enOverflow) {
    if (!gauss_differential::IsLargestDoubleText(r.Formatted, separator))
      Fail("a formatted text reads back beyond the double range", text);
    return;
  }
  if (r.Reread != TEnd::enCompleted) Fail("a formatted text is rejected", text);
  if (r.RereadText != r.Formatted) Fail("a formatted text reads back to another text", text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  static const std::string kSeparators[] = {".", ",", "\xD9\xAB"};
  const std::string& separator = kSeparators[data[0] % 3];
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  const TTextRecord native = gauss_differential::NativeRun().Read(text, separator);
  const TTextRecord mpfr = gauss_differential::MpfrRun().Read(text, separator);
  if (!(native == mpfr)) Fail("the backends differ", text);
  CheckRoundTrip(native, separator, text);
  if (!native.Accepted && native.Message.empty()) Fail("a rejection without a message", text);
  return 0;
}
