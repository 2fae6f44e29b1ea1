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

// gauss4 generate: 0; 2 with the message for options that cannot be met or
// a search that gave up; 3 when out cannot be written, with the reason
// ("cannot write the output: No space left on device"; out is best a
// TFileStream, cli/output_stream.h). Throws only std::bad_alloc.
int RunGenerate(const TGenerateOptions& options, std::ostream& out, std::ostream& errors);

}  // namespace gauss::batch
