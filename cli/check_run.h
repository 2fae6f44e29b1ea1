// gauss4 check over files: one work or a whole class (many files, folders),
// each student's report and the class table. The process-facing part of the
// checker: it opens files and folders and writes the outputs.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "classroom/work_check.h"

namespace gauss::batch {

enum class TWorkFormat { wfText, wfJson, wfHtml };

struct TCheckOptions {
  // Work files, folders (their files ending in .tsv, .csv or .txt, in the
  // order of their names) and "-" for standard input.
  std::vector<std::string> Works;
  TWorkFormat Format = TWorkFormat::wfText;
  TDecimalSeparator Separator;
  std::optional<std::string> PointsFile;  // the teacher's points (ReadPointsScheme)
  // The class table into each file, by its ending: .csv, .html or .htm,
  // anything else as text.
  std::vector<std::string> ClassFiles;
  // Each student's report into this folder (the work's name with .txt,
  // .json or .html) instead of the standard output.
  std::optional<std::string> ReportsFolder;
};

// Reads the teacher's points file at path into scheme; false, with the
// message on errors after command ("gauss4 check"), when it cannot be read or
// holds a line that is no points.
bool ReadPointsFile(const std::string& path, TPointsScheme& scheme, std::string_view command,
                    std::ostream& errors);

// gauss4 check: reads every work, checks it and writes the reports: one
// work's report alone to out as before; for more works each report (text
// reports one after another, JSON one line each, HTML one page with a page
// per student) and then, as text, the class table. Exit status over the
// run: 0 when every work is complete and right, 1 when some work has a
// mistake or misses something, 2 when a file cannot be opened, read or taken
// for a work (its message names file and line; the others are still
// checked) or the points file is wrong, 3 when out or a report's or table's
// file cannot be written (with the reason: "cannot write the output: No
// space left on device"; out is best a TFileStream, cli/output_stream.h).
// Messages on errors show names and cells as the text report does. Throws
// only std::bad_alloc.
int RunCheck(const TCheckOptions& options, std::ostream& out, std::ostream& errors);

}  // namespace gauss::batch
