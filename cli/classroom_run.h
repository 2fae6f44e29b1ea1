// The runs of gauss4's classroom commands: the exercises written where the
// command sends them, and the command's exit status.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "classroom/exercise_generator.h"
#include "classroom/work_report.h"
#include "core/decimal_separator.h"

namespace gauss::batch {

// Writes the exercises as options.Output says: TSV or CSV for gauss4 (four
// lines a system, an empty line between systems), in blocks of about 64 KiB,
// or the HTML sheet. A failed write shows in out's state.
void WriteExercises(std::ostream& out, const std::vector<TExercise>& exercises,
                    const TGenerateOptions& options);

// gauss4 generate: 0, or 2 with the message on errors for bad options, a
// search that gave up or a failed write.
int RunGenerate(const TGenerateOptions& options, std::ostream& out, std::ostream& errors);

// gauss4 check: reads the file (path, "-" for standard input), checks it and
// writes the report; 0 when everything is right, 1 when something is wrong,
// 2 when the file cannot be opened, read or taken for a work (the message
// names file and line) or the report cannot be written. Stops reading past
// 1 MiB, which ReadWork refuses. Messages on errors show names and cells as
// the text report does. Throws only std::bad_alloc.
int RunCheck(const std::string& path, TWorkFormat format, const TDecimalSeparator& separator,
             std::ostream& out, std::ostream& errors);

}  // namespace gauss::batch
