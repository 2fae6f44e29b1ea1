// Text from the input as a terminal may show it: nothing a cell or a file
// name brings can steer the terminal or reorder the line.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace gauss::batch {

// Appends text to out as a terminal shows it harmlessly: each C0 control and
// DEL as its picture (U+2400 to U+2421: TAB as ␉, ESC as ␛), each C1 control
// and each byte that is not UTF-8 as U+FFFD, and each invisible control
// (IsInvisibleControl in core/utf8.h: a bidirectional control, which would
// reorder the rest of the line, U+2028 and U+2029, which would break it, a
// zero width space or another format character, which would hide between
// two digits) as its code in angle brackets ("<U+202E>", "<U+200B>").
// Everything else as it is. Grows out, so throws only std::bad_alloc.
void AppendVisible(std::string& out, std::string_view text);

// The same for an HTML page's text: shown as AppendVisible shows it, with
// &, <, >, " and ' as character references ("&lt;U+202E&gt;"), so that it
// is safe in an element and in a quoted attribute alike.
void AppendVisibleHtml(std::string& out, std::string_view text);

// The text AppendVisible makes of text, as a string of its own.
std::string VisibleText(std::string_view text);

// The characters AppendVisible makes of text, as a terminal counts columns.
// Neither throws nor allocates.
std::size_t VisibleLength(std::string_view text) noexcept;

}  // namespace gauss::batch
