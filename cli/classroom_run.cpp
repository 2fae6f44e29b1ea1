#include "cli/classroom_run.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "batch/visible_text.h"
#include "classroom/exercise_sheet.h"

namespace gauss::batch {

void WriteExercises(std::ostream& out, const std::vector<TExercise>& exercises,
                    const TGenerateOptions& options) {
  if (options.Output == TExerciseFormat::efSheet) {
    WriteExerciseSheet(out, exercises, options);
  } else {
    WriteDelimited(out, exercises, options);
  }
}

int RunGenerate(const TGenerateOptions& options, std::ostream& out, std::ostream& errors) {
  try {
    const std::vector<TExercise> exercises = GenerateExercises(options);
    WriteExercises(out, exercises, options);
  } catch (const TGenerateError& e) {
    errors << "gauss4 generate: " << e.what() << '\n';
    return 2;
  }
  out.flush();
  if (!out) {
    errors << "gauss4 generate: cannot write the output\n";
    return 2;
  }
  return 0;
}

int RunCheck(const std::string& path, TWorkFormat format, const TDecimalSeparator& separator,
             std::ostream& out, std::ostream& errors) {
  const bool standardInput = path == "-";
  const std::string name = standardInput ? "<stdin>" : path;
  const int fd = standardInput ? STDIN_FILENO : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    errors << "gauss4 check: " << VisibleText(name) << ": cannot open: " << std::strerror(errno)
           << '\n';
    return 2;
  }
  std::string text;
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      errors << "gauss4 check: " << VisibleText(name) << ": cannot read: " << std::strerror(errno)
             << '\n';
      if (!standardInput) ::close(fd);
      return 2;
    }
    if (got == 0) break;
    text.append(buffer, static_cast<std::size_t>(got));
    if (text.size() > (1u << 20)) break;  // ReadWork names the size
  }
  if (!standardInput) ::close(fd);
  try {
    const TWork work = ReadWork(text, name, separator);
    const TWorkReport report = CheckWork(work, separator);
    switch (format) {
      case TWorkFormat::wfText:
        WriteWorkText(out, report);
        break;
      case TWorkFormat::wfJson:
        WriteWorkJson(out, report);
        break;
      case TWorkFormat::wfHtml:
        WriteWorkHtml(out, work, report);
        break;
    }
    out.flush();
    if (!out) {
      errors << "gauss4 check: cannot write the output\n";
      return 2;
    }
    return report.AllCorrect() ? 0 : 1;
  } catch (const TInputError& e) {
    errors << "gauss4 check: " << VisibleText(e.what()) << '\n';
    return 2;
  }
}

}  // namespace gauss::batch
