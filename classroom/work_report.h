// The reports of the work checker: Czech text, JSON and a printable HTML page.
#pragma once

#include <ostream>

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

// The three forms of the report.
enum class TWorkFormat { wfText, wfJson, wfHtml };

}  // namespace gauss::batch
