// Fuzz target for gauss4 generate: its options from the input's bytes, the
// systems it finds (at most three, with a small search budget) written as
// TSV, CSV, the exercise sheet or its answer key. Options that cannot be met
// must be refused with TGenerateError alone. What it writes for gauss4 must
// read back, with the format detected as gauss4 detects it, as exactly the
// systems it found, every cell the exact value it stands for, and each system
// must run to its end (or stop, when singular) as the generator promises; the
// sheet and the key must be made of their own elements only.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "batch/system_reader.h"
#include "batch/system_run.h"
#include "classroom/exercise_generator.h"
#include "cli/classroom_run.h"
#include "cli/driver.h"
#include "page_check.h"
#include "study/exact_number.h"

namespace {

const char* const kSeparators[] = {".", ",", "\u066B", "'", ";", "/", "<", "\u00B7"};

[[noreturn]] void Fail(const std::string& what, const gauss::batch::TGenerateOptions& options) {
  std::fprintf(stderr, "%s\n  options: %s\n", what.c_str(),
               gauss::batch::OptionsText(options).c_str());
  std::abort();
}

// The bytes of the input, one after another, zero after its end.
class TBytes {
 public:
  TBytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  unsigned Next() { return at_ < size_ ? data_[at_++] : 0; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace gauss::batch;
  TBytes bytes(data, size);
  TGenerateOptions options;
  options.Seed = 0;
  for (int i = 0; i < 8; ++i)
    options.Seed = (options.Seed << 8) | bytes.Next();
  options.Count = static_cast<long long>(bytes.Next() % 4);  // 0 is refused
  options.Solution = static_cast<TSolutionKind>(bytes.Next() % 3);
  options.Range = static_cast<int>(bytes.Next() % 102) - 1;         // -1 to 100
  options.Coefficients = static_cast<int>(bytes.Next() % 102) - 1;  // -1 to 100
  const unsigned flags = bytes.Next();
  if (flags & 0x03) options.Exchanges = static_cast<int>(flags & 0x03) - 1;
  options.Hand = (flags & 0x04) != 0;
  options.Singular = (flags & 0x08) != 0;
  options.Variant =
      flags & 0x10 ? gauss::TSolverVariant::svTernova : gauss::TSolverVariant::svKivoPro;
  options.Output = static_cast<TExerciseFormat>((flags >> 5) % 4);
  options.Separator =
      *gauss::TDecimalSeparator::FromUtf8(kSeparators[bytes.Next() % std::size(kSeparators)]);
  options.Attempts = 3000;
  // Only separators that gauss4 generate takes: not the CSV delimiter ","
  // it writes.
  const bool csv = options.Output == TExerciseFormat::efCsv;
  if (!RefusedSeparator(options.Separator, csv ? std::optional<char>(',') : std::nullopt).empty())
    return 0;

  std::vector<TExercise> exercises;
  try {
    exercises = GenerateExercises(options);
  } catch (const TGenerateError&) {
    return 0;
  }
  if (static_cast<long long>(exercises.size()) != options.Count) Fail("too few systems", options);
  std::ostringstream out;
  WriteExercises(out, exercises, options);
  const std::string written = out.str();
  if (options.Output == TExerciseFormat::efSheet || options.Output == TExerciseFormat::efKey) {
    if (const std::string fault = gauss::fuzz::PageFault(written); !fault.empty())
      Fail((options.Output == TExerciseFormat::efKey ? "key: " : "sheet: ") + fault, options);
    return 0;
  }

  TStringSource source(written);
  TSystemReader reader(source, "generated", {});
  TSystemCells cells;
  std::size_t count = 0;
  try {
    for (; reader.Next(cells); ++count) {
      if (count == exercises.size()) Fail("more systems read back than written", options);
      const TExercise& exercise = exercises[count];
      for (std::size_t i = 0; i < 4; ++i) {
        for (std::size_t j = 0; j < 5; ++j) {
          const std::optional<mpq_class> value = ReadExactNumber(cells[i][j], options.Separator);
          const auto whole = [](long long n) { return mpz_class(std::to_string(n)); };
          mpq_class meant = j < 4 ? mpq_class(whole(exercise.Matrix[i][j]))
                                  : mpq_class(whole(exercise.RightSide[i].Numerator),
                                              whole(exercise.RightSide[i].Denominator));
          meant.canonicalize();
          if (!value || *value != meant)
            Fail("cell " + std::to_string(i + 1) + "," + std::to_string(j + 1) +
                     " reads back as \"" + cells[i][j] + "\"",
                 options);
        }
      }
      const TSystemReport report = RunSystem(cells, options.Variant, options.Separator);
      const TRunOutcome expected =
          options.Singular ? TRunOutcome::roStopped : TRunOutcome::roCompleted;
      if (report.Outcome != expected) Fail("a system does not end as promised", options);
    }
  } catch (const TInputError& e) {
    Fail(std::string("the output does not read back: ") + e.what(), options);
  }
  if (count != exercises.size()) Fail("fewer systems read back than written", options);
  return 0;
}
