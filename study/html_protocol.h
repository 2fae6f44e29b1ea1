// The study protocol as one self-contained HTML page for all systems of a
// run: the system as typed, every step of the elimination with its pivot
// marked, the back substitution, the window's results and the exact ones
// beside them. No script, nothing fetched, the style inline; printed on A4, a
// system is kept on one page where it fits. Every text from the input is
// escaped, so a cell holding markup shows as typed and runs nothing.
//
// Each function appends to out, allocates only where out has to grow and
// throws nothing but std::bad_alloc.
#pragma once

#include <string>
#include <string_view>

#include "core/decimal_separator.h"
#include "core/solver_variant.h"
#include "study/protocol_report.h"

namespace gauss::batch {

// The start of every page that the batch tool writes, up to its title:
// UTF-8, and a Content-Security-Policy under which nothing is fetched and no
// script runs, whatever a page might hold; only its inline style applies.
inline constexpr std::string_view kHtmlPageStart =
    "<!DOCTYPE html>\n<html lang=\"cs\">\n<head>\n<meta charset=\"utf-8\">\n"
    "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; style-src "
    "'unsafe-inline'; base-uri 'none'; form-action 'none'\">\n";

// text with &, <, >, " and ' as character references, every C0 control and
// DEL as its picture (U+2400 to U+2421), C1 controls and bytes that are not
// UTF-8 as U+FFFD, and each invisible control (a bidirectional control,
// U+2028, U+2029, a format character) as its code, as the text report shows
// them (AppendVisibleHtml in batch/visible_text.h).
void AppendEscapedHtml(std::string& out, std::string_view text);

// Each appends its part of the page to out.
// The head of the page and its title block.
void AppendHtmlBegin(std::string& out, TSolverVariant variant, const TDecimalSeparator& separator);

// One system's section; report comes from RunStudy with every protocol
// option set. input and line name the system's first line, as "marks.tsv"
// and 5.
void AppendHtmlSystem(std::string& out, const TStudyReport& report, std::string_view input,
                      long line);

// The end of the page; failure, when not empty, is why the input could not be
// read to its end, shown after the last system.
void AppendHtmlEnd(std::string& out, std::string_view failure);

}  // namespace gauss::batch
