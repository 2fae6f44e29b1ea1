// The answer key of a set of generated exercises: one self-contained HTML
// page (A4, no script), each system numbered as on the sheet ("Příklad N")
// with the steps as a student writes them by hand (exact fractions, the
// program's pivots and multipliers), beside the program's own floating-point
// protocol of the same step, then the solution and the determinant both
// ways, and the points of each stage. Throws nothing but std::bad_alloc, and
// the writer what out is set to throw.
#pragma once

#include <ostream>
#include <vector>

#include "classroom/exercise_generator.h"

namespace gauss::batch {

// The key of exercises made with options, with the points of options.Points
// and the options that made them at its foot (as on the sheet).
void WriteAnswerKey(std::ostream& out, const std::vector<TExercise>& exercises,
                    const TGenerateOptions& options);

}  // namespace gauss::batch
