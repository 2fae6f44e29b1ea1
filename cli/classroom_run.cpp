/*
 * Turns generate options into exercises on out and reports the outcome as an exit status: 0, 2 for
 * a TGenerateError, 3 for failed output.
 */
#include "cli/classroom_run.h"

#include <cerrno>

#include "classroom/answer_key.h"
#include "classroom/exercise_sheet.h"
#include "cli/output_stream.h"
#include "core/messages.h"

namespace gauss::batch {

void WriteExercises(std::ostream& out, const std::vector<TExercise>& exercises,
                    const TGenerateOptions& options) {
  if (options.Output == TExerciseFormat::efSheet) {
    WriteExerciseSheet(out, exercises, options);
  } else if (options.Output == TExerciseFormat::efKey) {
    WriteAnswerKey(out, exercises, options);
  } else {
    // Every format but efSheet and efKey ends here, a later added one too.
    WriteDelimited(out, exercises, options);
  }
}

int RunGenerate(const TGenerateOptions& options, std::ostream& out, std::ostream& errors) {
  try {
    // Built whole before any writing, so a TGenerateError thrown here leaves out untouched.
    const std::vector<TExercise> exercises = GenerateExercises(options);
    WriteExercises(out, exercises, options);
  } catch (const TGenerateError& e) {
    errors << "gauss4 generate: " << e.what() << '\n';
    return 2;
  }
  if (const std::string failure = WriteFailure(out); !failure.empty()) {
    // A closed pipe gets no message, yet the status is still 3.
    if (!ClosedPipe(failure))
      errors << "gauss4 generate: " << Filled(Tr("cannot write the output: %1"), {failure}) << '\n';
    return 3;
  }
  return 0;
}

}  // namespace gauss::batch
