// gauss4: the window's results for many systems at once. Each system of the
// input runs exactly as one press of "Řešit" in the chosen program, and the
// texts the window would show are printed, as a report or as JSON lines.
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

#include <CLI/CLI.hpp>

#include "app/classroom_commands.h"
#include "app/gauss_version.h"
#include "batch/html_protocol.h"
#include "batch/report.h"
#include "batch/system_reader.h"
#include "batch/system_run.h"
#include "core/decimal_separator.h"

namespace {

constexpr int kExitOk = 0;
constexpr int kExitSystemError = 1;  // some system ended in the error box
constexpr int kExitBadInput = 2;     // bad usage, or input that cannot be read as systems

constexpr const char* kInputHelp = R"(Input:
  UTF-8 text. A system is four consecutive lines, one per equation; each line
  holds five cells separated by TAB characters: the four coefficients, then
  the right-hand side, as a spreadsheet copies them. Empty lines between
  systems are skipped; a CR before a line's end is dropped. Each cell is read
  exactly as it stands, spaces included, as a cell of the window's grid.
  With no FILE, or for "-", standard input is read.

Example (<TAB> is a tab character), the window's built-in system:
  -1<TAB>1<TAB>3<TAB>2<TAB>10
  3<TAB>2<TAB>1<TAB>-1<TAB>0
  2<TAB>3<TAB>-1<TAB>1<TAB>0
  1<TAB>-1<TAB>2<TAB>3<TAB>15

  $ gauss4 --json example.tsv
  {"system":1,"outcome":"completed","eliminated":{"matrix":[["-1","1","3","2"],["0","5","10","5"],["0","0","-5","0"],["0","0","0","5"]],"rightSide":["10","30","-10","15"]},"solution":["1","-1","2","3"],"determinant":"125"}

Exit status: 0 when every system ran without an error, 1 when some system
ended in an error, 2 for bad usage or input that cannot be read (the systems
before it are still printed).
)";

// Standard output is flushed whenever more input has to be waited for, so a
// program feeding a pipe sees each answer as soon as its system is read,
// while a large file is still written in large blocks.
class TFlushingSource : public gauss::batch::TFileSource {
 public:
  using TFileSource::TFileSource;
  std::size_t Read(char* buffer, std::size_t size) override {
    std::cout.flush();
    return TFileSource::Read(buffer, size);
  }
};

}  // namespace

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);

  CLI::App app{"The results of the window \"Gaussova eliminační metoda\" for many systems.",
               "gauss4"};
  std::string variantName = "kivo-pro";
  std::string separatorText;  // used only when the option is given
  bool json = false;
  gauss::batch::TProtocolOptions protocol;
  bool html = false;
  std::vector<std::string> files;
  app.add_option("--variant", variantName, "the program whose press of \"Řešit\" is run")
      ->check(CLI::IsMember({"kivo-pro", "ternova"}))
      ->type_name("NAME")
      ->capture_default_str();
  CLI::Option* separatorOption =
      app.add_option("--separator", separatorText,
                     "decimal separator, exactly one character (default: the locale's)")
          ->check(CLI::Validator(
              [](const std::string& text) {
                return gauss::TDecimalSeparator::FromUtf8(text) ? std::string()
                                                                : "must be exactly one character";
              },
              ""))
          ->type_name("CHAR");
  CLI::Option* jsonOption = app.add_flag("--json", json, "one JSON object per system and line");
  app.add_flag("--steps", protocol.Steps,
               "add every step of the elimination and of the back substitution");
  app.add_flag("--exact", protocol.Exact,
               "add the exact reference: the typed system in exact fractions, its rank, "
               "determinant, solution and condition number, the correct digits of each "
               "shown value and why the solver stopped");
  app.add_flag("--html", html,
               "write one self-contained HTML page (the study protocol, with the steps and "
               "the exact reference) instead of the report")
      ->excludes(jsonOption);
  app.add_option("FILE", files, "input files, read in order (\"-\" is standard input)")
      ->type_name("");
  app.footer(kInputHelp);
  app.set_version_flag("--version", std::string("gauss4 ") + gauss::kProjectVersion,
                       "Print the version and exit");
  gauss::app::AddClassroomCommands(app);

  try {
    app.parse(argc, argv);
  } catch (const CLI::Success& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    std::cerr << "gauss4: " << e.what() << "\nRun 'gauss4 --help' for more information.\n";
    return kExitBadInput;
  }
  if (const std::optional<int> status = gauss::app::RunClassroomCommand()) return *status;

  const gauss::TDecimalSeparator separator =
      separatorOption->count() > 0 ? *gauss::TDecimalSeparator::FromUtf8(separatorText)
                                   : gauss::LocaleDecimalSeparator();
  const gauss::TSolverVariant variant = variantName == "ternova" ? gauss::TSolverVariant::svTernova
                                                                 : gauss::TSolverVariant::svKivoPro;
  if (files.empty()) files.emplace_back("-");
  if (html) protocol = {true, true, true};
  if (html) gauss::batch::WriteHtmlBegin(std::cout, variant, separator);

  long long number = 0;
  bool anyError = false;
  std::optional<std::string> failure;
  gauss::batch::TSystemCells cells;
  for (const std::string& file : files) {
    const bool standardInput = file == "-";
    const std::string name = standardInput ? "<stdin>" : file;
    const int fd = standardInput ? STDIN_FILENO : ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      failure = name + ": cannot open: " + std::strerror(errno);
      break;
    }
    TFlushingSource source(fd);
    gauss::batch::TSystemReader reader(source, name);
    try {
      // A failed write (a full disk) ends the run: nothing more can be shown.
      while (std::cout && reader.Next(cells)) {
        gauss::batch::TSystemReport report =
            gauss::batch::RunSystem(cells, variant, separator, protocol);
        report.Number = ++number;
        anyError = anyError || report.Outcome == gauss::batch::TRunOutcome::roError;
        if (json) {
          gauss::batch::WriteJsonReport(std::cout, report);
        } else if (html) {
          gauss::batch::WriteHtmlSystem(std::cout, report,
                                        name + ":" + std::to_string(reader.FirstLine()));
        } else {
          gauss::batch::WriteTextReport(std::cout, report,
                                        name + ":" + std::to_string(reader.FirstLine()));
        }
      }
    } catch (const gauss::batch::TInputError& e) {
      failure = e.what();
    }
    if (!standardInput) ::close(fd);
    if (failure || !std::cout) break;
  }

  if (html) gauss::batch::WriteHtmlEnd(std::cout, failure ? *failure : std::string());
  std::cout.flush();
  if (!std::cout) {
    std::cerr << "gauss4: cannot write the output\n";
    return kExitBadInput;
  }
  if (failure) {
    std::cerr << "gauss4: " << *failure << '\n';
    return kExitBadInput;
  }
  return anyError ? kExitSystemError : kExitOk;
}
