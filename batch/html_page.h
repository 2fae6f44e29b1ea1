// What every HTML page of the batch tool shares: its start, and text from the
// input in it, shown as typed and running nothing.
#pragma once

#include <string>
#include <string_view>

namespace gauss::batch {

// The start of every page that the batch tool writes, up to its title:
// UTF-8, and a Content-Security-Policy under which nothing is fetched and no
// script runs, whatever a page might hold; only its inline style applies.
inline constexpr std::string_view kHtmlPageStart =
    "<!DOCTYPE html>\n<html lang=\"cs\">\n<head>\n<meta charset=\"utf-8\">\n"
    "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; style-src "
    "'unsafe-inline'; base-uri 'none'; form-action 'none'\">\n";

// text as AppendVisibleHtml (batch/visible_text.h) appends it, as a string of
// its own: &, <, >, " and ' as character references, every C0 control and
// DEL as its picture, C1 controls and bytes that are not UTF-8 as U+FFFD, and
// each invisible control as its code. Throws only std::bad_alloc.
std::string EscapeHtml(std::string_view text);

}  // namespace gauss::batch
