#include "cli/check_run.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <set>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include "batch/visible_text.h"
#include "classroom/work_class.h"
#include "classroom/work_report.h"
#include "cli/output_stream.h"
#include "core/messages.h"

namespace gauss::batch {

namespace {

constexpr std::size_t kLargestFile = 1u << 20;  // ReadWork refuses more and names the size

// The bytes of path ("-": standard input), up to just past kLargestFile;
// false with the reason on errors.
bool ReadFile(const std::string& path, std::string& text, TBilingual& problem) {
  const bool standardInput = path == "-";
  const int fd = standardInput ? STDIN_FILENO : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    problem = Bilingual("cannot open: %1", {}, errno);
    return false;
  }
  // Closes the file on every way out, a std::bad_alloc of text's growth too.
  struct TClose {
    int Fd;
    ~TClose() {
      if (Fd != STDIN_FILENO) ::close(Fd);
    }
  } const close{fd};
  // Read straight into text: a buffer on the stack would take the room that
  // the unwinding of that std::bad_alloc needs under an address-space limit.
  constexpr std::size_t kPiece = 65536;
  for (;;) {
    const std::size_t size = text.size();
    text.resize(size + kPiece);
    const ssize_t got = ::read(fd, text.data() + size, kPiece);
    const int error = errno;
    text.resize(size + static_cast<std::size_t>(std::max<ssize_t>(got, 0)));
    if (got < 0 && error == EINTR) continue;
    if (got < 0) {
      problem = Bilingual("cannot read: %1", {}, error);
      return false;
    }
    if (got == 0) break;
    if (text.size() > kLargestFile) break;
  }
  return true;
}

bool IsFolder(const std::string& path) {
  struct stat info {};
  return path != "-" && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool WorkName(const std::string& name) {
  if (name.empty() || name[0] == '.') return false;
  const std::size_t dot = name.rfind('.');
  if (dot == std::string::npos) return false;
  std::string ending = name.substr(dot + 1);
  std::transform(ending.begin(), ending.end(), ending.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ending == "tsv" || ending == "csv" || ending == "txt";
}

// The work files of a folder, in the order of their names; false with the
// reason when it cannot be listed.
bool ListFolder(const std::string& folder, std::vector<std::string>& files, TBilingual& problem) {
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) {
    problem = Bilingual("cannot list: %1", {}, errno);
    return false;
  }
  std::vector<std::string> names;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (!WorkName(name)) continue;
    const std::string path = folder + (folder.back() == '/' ? "" : "/") + name;
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) names.push_back(path);
  }
  ::closedir(dir);
  std::sort(names.begin(), names.end());
  files.insert(files.end(), names.begin(), names.end());
  return true;
}

std::string Ending(TWorkFormat format) {
  switch (format) {
    case TWorkFormat::wfJson:
      return ".json";
    case TWorkFormat::wfHtml:
      return ".html";
    case TWorkFormat::wfText:
      break;
  }
  return ".txt";
}

void WriteReport(std::ostream& out, const TClassEntry& entry, TWorkFormat format) {
  switch (format) {
    case TWorkFormat::wfText:
      WriteWorkText(out, *entry.Report);
      break;
    case TWorkFormat::wfJson:
      WriteWorkJson(out, *entry.Report);
      break;
    case TWorkFormat::wfHtml:
      WriteWorkHtml(out, *entry.Work, *entry.Report);
      break;
  }
}

// The name of a work's report in the reports folder: the file's own name
// with the report's ending, numbered where two works share a name.
std::string ReportPath(const std::string& folder, const std::string& work, TWorkFormat format,
                       std::set<std::string>& taken) {
  std::string base = work == "-" ? "stdin" : work.substr(work.rfind('/') + 1);
  if (const std::size_t dot = base.rfind('.'); dot != std::string::npos && dot > 0) base.erase(dot);
  std::string name = base + Ending(format);
  for (int n = 2; taken.count(name) != 0; ++n)
    name = base + "-" + std::to_string(n) + Ending(format);
  taken.insert(name);
  return folder + (folder.back() == '/' ? "" : "/") + name;
}

bool EndsWith(const std::string& text, std::string_view ending) {
  if (text.size() < ending.size()) return false;
  std::string tail = text.substr(text.size() - ending.size());
  std::transform(tail.begin(), tail.end(), tail.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return tail == ending;
}

}  // namespace

bool ReadPointsFile(const std::string& path, TPointsScheme& scheme, std::string_view command,
                    std::ostream& errors) {
  std::string text;
  TBilingual problem;
  if (!ReadFile(path, text, problem)) {
    errors << command << ": " << VisibleText(path) << ": " << problem.Local << '\n';
    return false;
  }
  try {
    scheme = ReadPointsScheme(text, path);
  } catch (const TInputError& e) {
    errors << command << ": " << VisibleText(e.what()) << '\n';
    return false;
  }
  return true;
}

namespace {

// The run's status and its messages: the worst status wins.
struct TCheckRun {
  std::ostream& Errors;
  int Status = 0;
  void Fail(const std::string& name, const std::string& problem) {
    Errors << "gauss4 check: " << VisibleText(name) << ": " << VisibleText(problem) << '\n';
    Status = std::max(Status, 2);
  }
  // A file that could not be written, error its errno, what ("cannot write
  // the report: %1") saying which: status 3.
  void FailWrite(const std::string& name, const char* what, int error) {
    Errors << "gauss4 check: " << VisibleText(name) << ": "
           << Filled(Tr(what), {ErrorText(error != 0 ? error : EIO)}) << '\n';
    Status = 3;
  }
};

// The work files that options name, folders listed; whether they are a class
// (more than one name, or a folder) rather than one work.
bool ExpandWorks(const TCheckOptions& options, std::vector<std::string>& files, TCheckRun& run) {
  bool many = options.Works.size() > 1;
  for (const std::string& work : options.Works) {
    if (!IsFolder(work)) {
      files.push_back(work);
      continue;
    }
    many = true;
    TBilingual problem;
    const std::size_t before = files.size();
    if (!ListFolder(work, files, problem)) {
      run.Fail(work, problem.Local);
    } else if (files.size() == before) {
      run.Fail(work, Tr("no work file (.tsv, .csv, .txt) in the folder"));
    }
  }
  return many;
}

// Each file read and checked, or the reason it could not be.
std::vector<TClassEntry> CheckFiles(const std::vector<std::string>& files,
                                    const TCheckOptions& options, const TPointsScheme& scheme,
                                    TCheckRun& run) {
  std::vector<TClassEntry> entries;
  for (const std::string& file : files) {
    TClassEntry& entry = entries.emplace_back();
    entry.Name = file == "-" ? "<stdin>" : file;
    std::string text;
    TBilingual problem;
    if (!ReadFile(file, text, problem)) {
      run.Fail(entry.Name, problem.Local);
      // The class table is the same in every language.
      entry.Problem = entry.Name + ": " + problem.English;
      continue;
    }
    try {
      entry.Work = ReadWork(text, entry.Name, options.Separator);
      entry.Report = CheckWork(*entry.Work, options.Separator, scheme);
      if (!entry.Report->AllCorrect()) run.Status = std::max(run.Status, 1);
    } catch (const TInputError& e) {
      run.Errors << "gauss4 check: " << VisibleText(e.what()) << '\n';
      run.Status = std::max(run.Status, 2);
      entry.Problem = e.what();
    }
  }
  return entries;
}

// Each report into the reports folder; false when one cannot be written.
bool WriteReportFiles(const std::vector<TClassEntry>& entries, const TCheckOptions& options,
                      TCheckRun& run) {
  bool written = true;
  std::set<std::string> taken;
  for (const TClassEntry& entry : entries) {
    if (!entry.Report) continue;
    const std::string path = ReportPath(*options.ReportsFolder, entry.Name, options.Format, taken);
    errno = 0;
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    WriteReport(file, entry, options.Format);
    file.close();
    if (!file) {
      run.FailWrite(path, Msgid("cannot write the report: %1"), errno);
      written = false;
    }
  }
  return written;
}

// What goes to the standard output: one work's report alone; for a class the
// reports and the class table (HTML: one page, the table first), or only the
// table when the reports went into a folder.
void WriteStandardOutput(std::ostream& out, const std::vector<TClassEntry>& entries, bool many,
                         const TCheckOptions& options) {
  if (options.ReportsFolder) {
    WriteClassText(out, entries);
  } else if (!many) {
    if (!entries.empty() && entries[0].Report) WriteReport(out, entries[0], options.Format);
  } else if (options.Format == TWorkFormat::wfHtml) {
    WriteClassHtml(out, entries, true);
  } else {
    for (const TClassEntry& entry : entries) {
      if (!entry.Report) continue;
      WriteReport(out, entry, options.Format);
      if (options.Format == TWorkFormat::wfText) out << '\n';
    }
    if (options.Format == TWorkFormat::wfText) WriteClassText(out, entries);
  }
}

// The class table into each file of --class, by its ending; false when one
// cannot be written.
bool WriteClassFiles(const std::vector<TClassEntry>& entries, const TCheckOptions& options,
                     TCheckRun& run) {
  bool written = true;
  for (const std::string& path : options.ClassFiles) {
    errno = 0;
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (EndsWith(path, ".csv")) {
      WriteClassCsv(file, entries, options.Separator);
    } else if (EndsWith(path, ".html") || EndsWith(path, ".htm")) {
      WriteClassHtml(file, entries, false);
    } else {
      WriteClassText(file, entries);
    }
    file.close();
    if (!file) {
      run.FailWrite(path, Msgid("cannot write the class table: %1"), errno);
      written = false;
    }
  }
  return written;
}

}  // namespace

int RunCheck(const TCheckOptions& options, std::ostream& out, std::ostream& errors) {
  TCheckRun run{errors};
  TPointsScheme scheme;
  if (options.PointsFile && !ReadPointsFile(*options.PointsFile, scheme, "gauss4 check", errors))
    return 2;
  std::vector<std::string> files;
  const bool many = ExpandWorks(options, files, run);
  const std::vector<TClassEntry> entries = CheckFiles(files, options, scheme, run);
  bool written = !options.ReportsFolder || WriteReportFiles(entries, options, run);
  WriteStandardOutput(out, entries, many, options);
  written = WriteClassFiles(entries, options, run) && written;
  if (const std::string failure = WriteFailure(out); !failure.empty()) {
    if (!ClosedPipe(failure))
      errors << "gauss4 check: " << Filled(Tr("cannot write the output: %1"), {failure}) << '\n';
    return 3;
  }
  return written ? run.Status : 3;
}

}  // namespace gauss::batch
