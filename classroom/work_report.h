// The reports of the work checker: Czech text, JSON and a printable HTML page.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "classroom/work_check.h"

namespace gauss::batch {

// The report in Czech as text, as one line of JSON, or as a printable HTML
// page beside the work's matrices; each is built in memory and written to
// out at once, and a failed write shows in out's state. The text shows the
// file name's controls as pictures and its bytes that are not UTF-8 as
// U+FFFD, the JSON those bytes as U+FFFD. Each throws only std::bad_alloc.
void WriteWorkText(std::ostream& out, const TWorkReport& report);
void WriteWorkJson(std::ostream& out, const TWorkReport& report);
void WriteWorkHtml(std::ostream& out, const TWork& work, const TWorkReport& report);

// The student as the reports name them: the first comment's name, or a
// word that says where to write it.
std::string StudentText(const TWorkReport& report);

// One work's report as an HTML section (the page's head not included), for a
// page of one work or of a class.
std::string WorkHtmlSection(const TWork& work, const TWorkReport& report);
// The head of the checker's HTML pages (kHtmlPageStart, the title and the
// style), up to and including <body>.
std::string WorkHtmlHead();

}  // namespace gauss::batch
