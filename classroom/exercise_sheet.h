// The printable exercise sheet of a set of generated systems: one
// self-contained HTML page (no script, no fetch), A4, each system numbered and
// set in the usual notation with room to work below it. Every function here
// throws nothing but std::bad_alloc, and the writer what out is set to throw.
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "classroom/exercise_generator.h"

namespace gauss::batch {

// One equation in the usual notation as HTML table cells: a term per unknown
// ("3<i>x</i><sub>2</sub>", an empty cell for a zero coefficient, the sign as
// a cell of its own after the first term), then "=" and the right side, a
// decimal as DecimalText takes it.
std::string EquationCells(const std::array<long long, 4>& coefficients, TRational rightSide,
                          const TDecimalSeparator& separator);

// The sheet of the exercises, with the options that made them (OptionsText)
// at its foot, built in memory and written to out at once; a failed write
// shows in out's state.
void WriteExerciseSheet(std::ostream& out, const std::vector<TExercise>& exercises,
                        const TGenerateOptions& options);

}  // namespace gauss::batch
