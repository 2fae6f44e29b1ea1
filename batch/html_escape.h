// Text from the input in an HTML page: shown as typed, running nothing.
#pragma once

#include <string>
#include <string_view>

namespace gauss::batch {

// Appends text with &, <, >, " and ' as character references, every C0
// control and DEL as its picture (U+2400 to U+2421), C1 controls as U+FFFD.
// Allocates only where out has to grow; throws nothing but std::bad_alloc.
void AppendEscapedHtml(std::string& out, std::string_view text);

// The text AppendEscapedHtml makes of text, as a string of its own.
std::string EscapeHtml(std::string_view text);

}  // namespace gauss::batch
