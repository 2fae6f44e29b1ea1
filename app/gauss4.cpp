// gauss4: the window's results for many systems at once. Each system of the
// input runs exactly as one press of "Řešit" in the chosen program, and the
// texts the window would show are printed, as a report or as JSON lines.
// This file only reads the command line; cli/driver.h does the run.
#include <algorithm>
#include <charconv>
#include <csignal>
#include <iostream>
#include <new>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

#include <CLI/CLI.hpp>

#include "app/classroom_commands.h"
#include "app/help_formatter.h"
#include "app/startup_memory.h"
#include "batch/sheet_report.h"
#include "batch/visible_text.h"
#include "cli/driver.h"
#include "cli/options.h"
#include "cli/output_stream.h"
#include "cli/stop_signals.h"
#include "cli/workbook_opener.h"
#if GAUSS_XLSX_OUTPUT
#include "cli/xlsx_sink.h"
#endif
#include "core/decimal_separator.h"
#include "core/messages.h"
#include "gauss_version.h"
#include "study/exact_number.h"

namespace {

constexpr const char* kInputHelp = gauss::Msgid(R"(Input:
  UTF-8 text. A system is four consecutive lines, one per equation; each line
  holds five cells: the four coefficients, then the right-hand side. In TSV
  the cells are separated by TAB characters, as a spreadsheet copies them; in
  CSV, as a spreadsheet saves them, by ';' or ',' with RFC 4180 quotes. Empty
  lines between systems are skipped; a CR before a line's end is dropped.
  Each cell is read exactly as it stands, spaces included, as a cell of the
  window's grid. With no FILE, or for "-", standard input is read.

Example (<TAB> is a tab character), the window's built-in system:
  -1<TAB>1<TAB>3<TAB>2<TAB>10
  3<TAB>2<TAB>1<TAB>-1<TAB>0
  2<TAB>3<TAB>-1<TAB>1<TAB>0
  1<TAB>-1<TAB>2<TAB>3<TAB>15

  $ gauss4 --json example.tsv
  {"system":1,"outcome":"completed","eliminated":{"matrix":[["-1","1","3","2"],["0","5","10","5"],["0","0","-5","0"],["0","0","0","5"]],"rightSide":["10","30","-10","15"]},"solution":["1","-1","2","3"],"determinant":"125","input":"example.tsv:1"}

The report shows control characters as their pictures (ESC as U+241B), and
bidirectional controls, U+2028, U+2029 and invisible format characters as
their codes ("<U+202E>", "<U+200B>"), in file names too.

Exit status: the table in the manual page gauss4(1), one for every command
(0 right, 1 a system's error, 2 bad usage or input, 3 the output not written,
4 no memory, 130 and 143 a signal).
)");

// The default of --jobs: every CPU that is online.
unsigned OnlineCpus() {
  const long cpus = ::sysconf(_SC_NPROCESSORS_ONLN);
  return cpus > 0 ? static_cast<unsigned>(cpus) : 1;
}

int UsageError(const std::string& message) {
  std::cerr << "gauss4: " << message << '\n'
            << gauss::Tr("Run 'gauss4 --help' for more information.") << '\n';
  return gauss::batch::esBadInput;
}

// CLI11's words for a command line it refuses, as it writes them (the
// arguments as placeholders): each in the user's language where the
// catalogue has it, the names of positional arguments as the help gives them.
constexpr const char* kParseErrors[] = {
    gauss::Msgid("The following argument was not expected: %1"),
    gauss::Msgid("The following arguments were not expected: %1"),
    gauss::Msgid("%1 is required"),
    gauss::Msgid("Could not convert: %1 = %2"),
    gauss::Msgid("%1 excludes %2"),
    gauss::Msgid("%1 requires %2"),
    gauss::Msgid("%1: %2 required %3 missing"),
    gauss::Msgid("%1: Value %2 not in range %3 to %4"),
    gauss::Msgid("%1: %2 not in %3"),
    gauss::Msgid("%1: Directory does not exist: %2"),
    gauss::Msgid("%1: Directory is actually a file: %2"),
    gauss::Msgid("The value %1 is not an allowed value for %2"),
};

// message, one of CLI11's, in the user's language; as it is when it is none
// of kParseErrors.
// The texts that words' placeholders stand for in message, or nothing when
// message is not those words: each placeholder some text, as short as the
// words after it allow, the last one as long.
std::optional<std::vector<std::string>> Matched(std::string_view words, std::string_view message) {
  std::vector<std::string> parts;
  std::size_t at = 0;    // in message
  std::size_t from = 0;  // in words
  for (;;) {
    std::size_t placeholder = from;
    while (placeholder < words.size() &&
           !(words[placeholder] == '%' && placeholder + 1 < words.size() &&
             words[placeholder + 1] >= '1' && words[placeholder + 1] <= '9')) {
      ++placeholder;
    }
    const std::string_view literal = words.substr(from, placeholder - from);
    if (parts.empty() && from == 0) {
      if (!message.starts_with(literal)) return std::nullopt;
      at = literal.size();
    } else if (placeholder == words.size()) {
      // The last placeholder: up to the words' end at the message's end.
      if (!message.ends_with(literal) || message.size() < at + literal.size() + 1)
        return std::nullopt;
      parts.emplace_back(message.substr(at, message.size() - literal.size() - at));
      return parts;
    } else {
      const std::size_t next = message.find(literal, at + 1);
      if (next == std::string_view::npos) return std::nullopt;
      parts.emplace_back(message.substr(at, next - at));
      at = next + literal.size();
    }
    if (placeholder == words.size())
      return at == message.size() ? std::optional(parts) : std::nullopt;
    from = placeholder + 2;
  }
}

std::string ParseErrorText(const std::string& message) {
  for (const char* words : kParseErrors) {
    const std::optional<std::vector<std::string>> parts = Matched(words, message);
    if (!parts) continue;
    std::vector<std::string> arguments;
    for (std::string part : *parts) {
      // A value's name without what its validators add ("N:UINT in [1 - 1024]").
      if (const std::size_t colon = part.find(':');
          colon != std::string::npos && colon > 0 &&
          std::all_of(part.begin(), part.begin() + static_cast<std::ptrdiff_t>(colon),
                      [](char c) { return c >= 'A' && c <= 'Z'; })) {
        part.erase(colon);
      }
      const bool name =
          std::all_of(part.begin(), part.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
      arguments.push_back(name ? gauss::Tr(part.c_str()) : part);
    }
    return gauss::Filled(gauss::Tr(words), arguments);
  }
  return message;
}

// The columns of --columns ("1-5", "2-5,7"), from 0; nothing, with the
// problem, when the list is not five distinct columns from 1 to 16384.
std::optional<std::vector<std::size_t>> ColumnList(const std::string& text, std::string& problem) {
  std::vector<std::size_t> columns;
  std::size_t from = 0;
  const auto number = [](std::string_view part, std::size_t& value) {
    const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
    return error == std::errc() && end == part.data() + part.size() && value >= 1 && value <= 16384;
  };
  for (;;) {
    const std::size_t comma = std::min(text.find(',', from), text.size());
    const std::string_view part = std::string_view(text).substr(from, comma - from);
    const std::size_t dash = part.find('-');
    std::size_t first = 0, last = 0;
    const bool range = dash != std::string_view::npos;
    if (!number(part.substr(0, dash), first) ||
        !number(range ? part.substr(dash + 1) : part, last) || last < first) {
      problem = gauss::Tr("not a list of columns such as 1-5 or 2-5,7");
      return std::nullopt;
    }
    for (std::size_t column = first; column <= last && columns.size() <= 5; ++column) {
      columns.push_back(column - 1);
    }
    if (comma == text.size()) break;
    from = comma + 1;
  }
  std::vector<std::size_t> sorted = columns;
  std::sort(sorted.begin(), sorted.end());
  if (columns.size() != 5 || std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end()) {
    problem = gauss::Tr(
        "must name five different columns: the four coefficients and the right-hand side");
    return std::nullopt;
  }
  return columns;
}

// What the command line gives, before it becomes the run's options.
struct TCommandLine {
  std::string DelimiterText;
  std::string Sheet;
  std::string ColumnsText;
  bool Header = false;
  bool Json = false;
  bool Html = false;
  gauss::batch::TSeparatorOption Separator;
  bool Csv = false;
  std::string XlsxPath;
  CLI::Option* DelimiterOption = nullptr;
  CLI::Option* SheetOption = nullptr;
  gauss::batch::TBatchOptions Options;
};

void AddOptions(CLI::App& app, TCommandLine& line) {
  using namespace gauss::batch;
  TBatchOptions& options = line.Options;
  AddNamedOption(app, "--variant", options.Variant, gauss::kVariantNames,
                 gauss::Tr("kivo-pro or ternova: the program whose press of \"Řešit\" is run"))
      ->type_name("NAME");
  AddSeparatorOption(app, line.Separator, true);
  CLI::Option* jsonOption =
      app.add_flag("--json", line.Json, gauss::Tr("one JSON object per system and line"));
  CLI::Option* csvOption =
      app.add_flag(
             "--csv", line.Csv,
             gauss::Tr("one CSV row per system for a spreadsheet (after a header row): its number, "
                       "input, outcome, stage, message, hint, x1 to x4 and determinant; cells "
                       "separated by ';' where the decimal separator is the comma, else by ','"))
          ->excludes(jsonOption);
  CLI::Option* xlsxOption =
      app.add_option(
             "--xlsx", line.XlsxPath,
             gauss::Tr("write the rows of --csv as the .xlsx workbook FILE, numbers as numbers, "
                       "instead of writing to standard output"))
          ->type_name("FILE")
          ->excludes(jsonOption)
          ->excludes(csvOption);
  CLI::Option* stepsOption =
      app.add_flag("--steps", options.Protocol.Steps,
                   gauss::Tr("add every step of the elimination and of the back substitution"));
  CLI::Option* exactOption = app.add_flag(
      "--exact", options.Protocol.Exact,
      gauss::Tr("add the exact reference: the typed system in exact fractions, its rank, "
                "determinant, solution and condition number, the correct digits of each "
                "shown value and why the solver stopped"));
  app.add_flag(
         "--html", line.Html,
         gauss::Tr("write one self-contained HTML page (the study protocol, with the steps and "
                   "the exact reference) instead of the report"))
      ->excludes(jsonOption)
      ->excludes(csvOption)
      ->excludes(xlsxOption);
  for (CLI::Option* sheet : {csvOption, xlsxOption}) {
    sheet->excludes(stepsOption)->excludes(exactOption);
  }
  app.add_option(
         "--jobs", options.Jobs,
         gauss::Tr("systems solved at the same time (default: the number of online CPUs); the "
                   "output is the same for any number"))
      ->check(CLI::Range(1u, 1024u))
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast)
      ->type_name("N");
  AddNamedOption(
      app, "--input", options.Reader.Format, kInputFormatNames,
      gauss::Tr("input format: tsv, csv, or auto (decided for each file from its first line)"))
      ->type_name("FORMAT");
  line.DelimiterOption =
      app.add_option(
             "--delimiter", line.DelimiterText,
             gauss::Tr("the CSV cell delimiter, ';' or ',' (default: detected for each file)"))
          ->check(CLI::IsMember({";", ","}))
          ->type_name("CHAR");
  app.add_flag(
      "--header", line.Header,
      gauss::Tr("the first line of each input (not empty, not a comment) is a header, skipped; "
                "without it, that line is one when none of its cells is a number"));
  app.add_option(
         "--columns", line.ColumnsText,
         gauss::Tr("the five columns that hold a system's cells, counted from 1, such as 1-5 or "
                   "2-5,7; a line may then hold more cells, which are not read"))
      ->check(CLI::Validator(
          [](const std::string& text) {
            std::string problem;
            return ColumnList(text, problem) ? std::string() : problem;
          },
          ""))
      ->type_name("LIST");
  line.SheetOption =
      app.add_option(
             "--sheet", line.Sheet,
             gauss::Tr("the sheet read of each .xlsx or .ods workbook (default: its first)"))
          ->type_name("NAME");
  app.add_option("FILE", options.Inputs,
                 gauss::Tr("input files, read in order (\"-\" is standard input)"))
      ->type_name("");
}

// The run's options from a parsed command line; a usage error's status when
// the separator and the delimiter clash.
std::optional<int> TakeOptions(TCommandLine& line) {
  using namespace gauss::batch;
  TBatchOptions& options = line.Options;
  if (line.DelimiterOption->count() > 0) options.Reader.Delimiter = line.DelimiterText[0];
  if (line.Header) options.Reader.Header = TReaderOptions::hdFirstLine;
  if (!line.ColumnsText.empty()) {
    std::string problem;
    options.Reader.Columns = *ColumnList(line.ColumnsText, problem);
  }
  options.Output = line.Json                            ? TOutputFormat::ofJson
                   : line.Html                          ? TOutputFormat::ofHtml
                   : line.Csv || !line.XlsxPath.empty() ? TOutputFormat::ofSheet
                                                        : TOutputFormat::ofText;
  if (line.Html) options.Protocol = {.Steps = true, .Exact = true, .Input = true};
  options.Separator = TakeSeparator(line.Separator, "gauss4", std::cerr);
  options.SeparatorGiven = line.Separator.Option->count() > 0;
  options.Reader.NumberSeparator = options.Separator;
  if (options.SeparatorGiven) {
    const std::string refused = RefusedSeparatorText(options.Separator, options.Reader.Delimiter);
    if (!refused.empty()) return UsageError("--separator: " + refused);
  }
  options.SheetDelimiter = gauss::batch::SheetDelimiter(options.Separator);
  return std::nullopt;
}

#if GAUSS_XLSX_OUTPUT
// The run into the .xlsx workbook at path: its status, or the failed
// write's when the workbook cannot be made or written.
int RunIntoWorkbook(const TCommandLine& line, gauss::batch::TInputOpener& inputs) {
  std::optional<gauss::cli::TXlsxSink> sink;
  try {
    sink.emplace(line.XlsxPath, line.Options.SheetDelimiter, line.Options.Separator);
  } catch (const gauss::workbook::TXlsxError& e) {
    std::cerr << "gauss4: "
              << gauss::Filled(gauss::Tr("cannot write the output: %1"),
                               {gauss::batch::VisibleText(e.what())})
              << '\n';
    return gauss::batch::esWriteFailed;
  }
  const int status = gauss::batch::RunBatch(line.Options, inputs, *sink, std::cerr);
  if (status == gauss::batch::esWriteFailed || status == gauss::batch::esNoMemory) return status;
  try {
    sink->Close();
  } catch (const gauss::workbook::TXlsxError& e) {
    std::cerr << "gauss4: "
              << gauss::Filled(gauss::Tr("cannot write the output: %1"),
                               {gauss::batch::VisibleText(e.what())})
              << '\n';
    return gauss::batch::esWriteFailed;
  }
  return status;
}
#endif

// The command line read and the command run; main adds what no command
// catches itself.
int Run(int argc, char** argv) {
  CLI::App app{gauss::Tr("The results of the window \"Gaussova eliminační metoda\" for many "
                         "systems."),
               "gauss4"};
  // The help's own words in the user's language too: the groups' names
  // (given before the options that take them), the help and version flags.
  app.option_defaults()->group(gauss::Tr("Options"));
  app.set_help_flag("-h,--help", gauss::Tr("Print this help message and exit"));
  TCommandLine line;
  line.Options.Jobs = OnlineCpus();
  AddOptions(app, line);
  app.footer(gauss::Tr(kInputHelp));
  app.formatter(std::make_shared<gauss::app::THelpFormatter>());
  app.set_version_flag("-V,--version", std::string("gauss4 ") + gauss::kProjectVersion,
                       gauss::Tr("Print the version and exit"));
  const gauss::app::TClassroomCommands classroom(app);

  // Standard output for everything but the run's own sink: the help, the
  // version and the classroom commands, each failed write with its reason.
  gauss::batch::TFileStream standardOutput(STDOUT_FILENO);
  try {
    app.parse(argc, argv);
  } catch (const CLI::Success& e) {
    const int status = app.exit(e, standardOutput, std::cerr);
    if (const std::string failure = gauss::batch::WriteFailure(standardOutput); !failure.empty()) {
      if (!gauss::batch::ClosedPipe(failure))
        std::cerr << "gauss4: "
                  << gauss::Filled(gauss::Tr("cannot write the output: %1"), {failure}) << '\n';
      return gauss::batch::esWriteFailed;
    }
    return status;
  } catch (const CLI::ParseError& e) {
    return UsageError(ParseErrorText(e.what()));
  }
  if (const std::optional<int> status = classroom.Run(standardOutput)) return *status;
  if (const std::optional<int> status = TakeOptions(line)) return *status;

  gauss::cli::TWorkbookOpener inputs(
      line.SheetOption->count() > 0 ? std::optional<std::string>(line.Sheet) : std::nullopt,
      line.Options.Separator);
  // Ctrl-C and kill end the run on a whole record, with status 130 or 143.
  if (gauss::batch::CatchStopSignals()) {
    inputs.WakeOn(gauss::batch::StopWakeFd());
    line.Options.StopRequested = gauss::batch::StopSignal;
  }
  if (!line.XlsxPath.empty()) {
#if GAUSS_XLSX_OUTPUT
    return RunIntoWorkbook(line, inputs);
#else
    return UsageError(
        gauss::Tr("--xlsx: this build writes no .xlsx workbooks; --csv writes the same rows"));
#endif
  }
  gauss::batch::TFileSink out(STDOUT_FILENO);
  return gauss::batch::RunBatch(line.Options, inputs, out, std::cerr);
}

// "gauss4: out of memory" on standard error without allocating anything (the
// stream's own buffer may be what could not be had).
void SayOutOfMemory() noexcept {
  const char* const parts[] = {"gauss4: ", gauss::Tr("out of memory"), "\n"};
  for (const char* part : parts) {
    for (std::size_t left = std::strlen(part); left > 0;) {
      const ssize_t written = ::write(STDERR_FILENO, part, left);
      if (written <= 0) return;
      part += written;
      left -= static_cast<std::size_t>(written);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  gauss::app::EndStartupMemoryGuard();
  // A closed pipe is a failed write (status 3, without a message) for every
  // command, not a signal that ends the program with 141.
  std::signal(SIGPIPE, SIG_IGN);
  // Messages, warnings and the help in the user's language (the reports
  // stay as they are in every language).
  gauss::UseUsersLanguage();
  // The exact reference and the checker then meet a lack of memory as
  // std::bad_alloc, which ends the run with status 4, not an abort.
  gauss::batch::UseThrowingGmpAllocation();
  gauss::batch::BoundThreadMemory();
  try {
    // The streams' own buffers are the first allocation: under a tight
    // address-space limit even they can fail.
    std::ios::sync_with_stdio(false);
    return Run(argc, argv);
  } catch (const std::bad_alloc&) {
    // Whatever command ran out: gauss4's run reports it itself, generate,
    // check and the command line here.
    std::cerr.flush();
    SayOutOfMemory();
    return gauss::batch::esNoMemory;
  }
}
