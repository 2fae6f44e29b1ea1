// A class's work checked at once: the table of every student's result
// (student, exercise, points, the first slip of each stage) as text, as CSV
// for a spreadsheet and as an HTML page, built in memory. Every function here
// throws nothing but std::bad_alloc, and the writers what out is set to throw.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "classroom/work_check.h"

namespace gauss::batch {

// One work of the class: checked, or the reader's message where the file
// could not be read as a work.
struct TClassEntry {
  std::string Name;  // the file
  std::optional<TWork> Work;
  std::optional<TWorkReport> Report;
  std::string Problem;  // "prace.tsv:3: ...", for a file that could not be read
};

// The table as aligned text, one line per work after a heading.
void WriteClassText(std::ostream& out, const std::vector<TClassEntry>& entries);
// The table as CSV for a spreadsheet: UTF-8 with a byte-order mark, the
// points as numbers; ";" between cells where separator is the decimal comma
// (as a Czech spreadsheet reads it), "," otherwise.
void WriteClassCsv(std::ostream& out, const std::vector<TClassEntry>& entries,
                   const TDecimalSeparator& separator);
// The table as a printable HTML page; with reports, each student's marked
// work follows on a page of its own.
void WriteClassHtml(std::ostream& out, const std::vector<TClassEntry>& entries, bool reports);

}  // namespace gauss::batch
