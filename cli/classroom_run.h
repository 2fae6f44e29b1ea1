// The runs of gauss4's classroom commands: the exercises written where the
// command sends them, and the command's exit status.
#pragma once

#include <ostream>
#include <vector>

#include "classroom/exercise_generator.h"

namespace gauss::batch {

// Writes the exercises as options.Output says: TSV or CSV for gauss4 (four
// lines a system, an empty line between systems), in blocks of about 64 KiB,
// or the HTML sheet. A failed write shows in out's state.
void WriteExercises(std::ostream& out, const std::vector<TExercise>& exercises,
                    const TGenerateOptions& options);

// gauss4 generate: 0, or 2 with the message on errors for bad options, a
// search that gave up or a failed write.
int RunGenerate(const TGenerateOptions& options, std::ostream& out, std::ostream& errors);

}  // namespace gauss::batch
