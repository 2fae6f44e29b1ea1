// The two ways the batch tool prints a run: one JSON object a line for
// programs, or the window's own headings with aligned columns for people.
// Both append to a string that the caller reuses from system to system, so
// that a report costs no allocation once the string has grown. Every function
// here that appends allocates only where its string has to grow and throws
// nothing but std::bad_alloc.
#pragma once

#include <cstddef>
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
// "hint" where the report has one, and "eliminated" ({"matrix": 4 rows of 4 texts, "rightSide": 4
// texts}), "solution" and "determinant" where the run wrote them. Members that an option adds
// follow these, written by the caller into the same object.
void WriteJsonMembers(TJsonWriter& json, const TSystemReport& report);

// The member that ends every record: "input", the input's name and the
// system's first line as "marks.tsv:5".
void WriteJsonInput(TJsonWriter& json, std::string_view input, long line);

// One line: the object with WriteJsonMembers's members and "input", then '\n'.
void AppendJsonReport(std::string& out, const TSystemReport& report, std::string_view input,
                      long line);

// A header "System N (<input>:<line>): <outcome>[ at <stage>]", the message
// indented, the hint as "hint: ..." under it, then each output that was written under the window's
// heading
// ("Soustava po eliminaci", "Řešení", "determinant matice soustavy") with
// every column right-aligned; an empty line ends the block. input and line
// name the system's first line, as "marks.tsv" and 5. The input's name and
// every text go through AppendVisible; the JSON keeps every text exact.
void AppendTextReport(std::string& out, const TSystemReport& report, std::string_view input,
                      long line);

// The parts of AppendTextReport, for a report that sets more between them:
// the header with the message, and the window's outputs (without the empty
// line that ends the block).
void AppendTextHeader(std::string& out, const TSystemReport& report, std::string_view input,
                      long line);
void AppendTextResults(std::string& out, const TSystemReport& report);

// What the text report's parts are made of. The indent of every line under
// a heading:
inline constexpr std::string_view kIndent = "  ";
// text through AppendVisible, right-aligned in width terminal columns: a
// number text is ASCII apart from the separator, which may take several
// UTF-8 bytes but stands for one character.
void AppendPadded(std::string& out, std::string_view text, std::size_t width);
// value in decimal digits.
void AppendNumber(std::string& out, long long value);

}  // namespace gauss::batch
