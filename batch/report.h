// The two ways the batch tool prints a run: one JSON object a line for
// programs, or the window's own headings with aligned columns for people.
#pragma once

#include <ostream>
#include <string_view>

#include "batch/system_run.h"

namespace gauss::batch {

// "completed", "stopped", "error".
std::string_view OutcomeName(TRunOutcome outcome);
// "input", "elimination", "back-substitution", "determinant"; "" for ssDone.
std::string_view StageName(TSolveStage stage);

// One line: {"system":N,"outcome":...} with "stage" unless completed,
// "message" where the window shows one, and "eliminated" ({"matrix": 4 rows
// of 4 texts, "rightSide": 4 texts}), "solution" and "determinant" where the
// run wrote them, in that order.
void WriteJsonReport(std::ostream& out, const TSystemReport& report);

// A header "System N (<where>): <outcome>[ at <stage>]", the message
// indented, then each output that was written under the window's heading
// ("Soustava po eliminaci", "Řešení", "determinant matice soustavy") with
// every column right-aligned; an empty line ends the block. where names the
// system's first line, as "marks.tsv:5". Control characters, which a cell can
// bring into a message, are shown as their pictures (U+2400 to U+2421), never
// sent to the terminal; the JSON keeps every text exact.
void WriteTextReport(std::ostream& out, const TSystemReport& report, std::string_view where);

}  // namespace gauss::batch
