// The two ways the batch tool prints a run: one JSON object a line for
// programs, or the window's own headings with aligned columns for people.
// Both append to a string that the caller reuses from system to system, so
// that a report costs no allocation once the string has grown. Every function
// here that appends allocates only where its string has to grow and throws
// nothing but std::bad_alloc.
#pragma once

#include <string>
#include <string_view>

#include "batch/json_writer.h"
#include "batch/system_run.h"

namespace gauss::batch {

// "completed", "stopped", "error".
std::string_view OutcomeName(TRunOutcome outcome) noexcept;
// "input", "elimination", "back-substitution", "determinant"; "" for ssDone.
// Both are literals: neither function throws or allocates.
std::string_view StageName(TSolveStage stage) noexcept;

// The members of a system's JSON object, in this order: "system" (N),
// "outcome", "stage" unless completed, "message" where the window shows one,
// and "eliminated" ({"matrix": 4 rows of 4 texts, "rightSide": 4 texts}),
// "solution" and "determinant" where the run wrote them. Members that an
// option adds follow these, written by the caller into the same object.
void WriteJsonMembers(TJsonWriter& json, const TSystemReport& report);

// One line: the object with WriteJsonMembers's members, then those of the
// study protocol where the report holds them: "steps" (one object per pivot
// column reached: "column", "pivotRow", "exchangedWith", "multipliers",
// "matrix", "rightSide") and "backSubstitution", then "exact"; then '\n'.
void AppendJsonReport(std::string& out, const TSystemReport& report);

// A header "System N (<input>:<line>): <outcome>[ at <stage>]", the message
// indented, then each output that was written under the window's heading
// ("Soustava po eliminaci", "Řešení", "determinant matice soustavy") with
// every column right-aligned, with the steps before them and the exact
// reference after them where the report holds them; an empty line ends the
// block. input and line
// name the system's first line, as "marks.tsv" and 5. The input's name and
// every text go through AppendVisible; the JSON keeps every text exact.
void AppendTextReport(std::string& out, const TSystemReport& report, std::string_view input,
                      long line);

}  // namespace gauss::batch
