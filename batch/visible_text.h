// Text from the input as a terminal may show it: nothing a cell or a file
// name brings can steer the terminal or reorder the line.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace gauss::batch {

// Appends text to out as a terminal shows it harmlessly: each C0 control and
// DEL as its picture (U+2400 to U+2421: TAB as ␉, ESC as ␛), each C1 control
// and each byte that is not UTF-8 as U+FFFD, and each bidirectional control
// (U+061C, U+200E, U+200F, U+202A to U+202E, U+2066 to U+2069), which would
// reorder the rest of the line, as its code in angle brackets ("<U+202E>").
// Everything else as it is. Grows out, so throws only std::bad_alloc.
void AppendVisible(std::string& out, std::string_view text);

// The text AppendVisible makes of text, as a string of its own.
std::string VisibleText(std::string_view text);

// The characters AppendVisible makes of text, as a terminal counts columns.
// Neither throws nor allocates.
std::size_t VisibleLength(std::string_view text) noexcept;

}  // namespace gauss::batch
