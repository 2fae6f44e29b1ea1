/*
 * Turns a request of named texts into a run of gauss4's own batch, study and classroom code and
 * collects what that run writes and its status. Call picks a handler by number; the handler first
 * refuses unknown option names, then converts the options it takes, runs the engine and fills a
 * TResult. A malformed option is thrown as EUsage from the helpers and becomes a status 2 result
 * in Call, so handlers need no error paths of their own for it. Engine code that wants files gets
 * them from TWorkFiles, which changes the process's working folder and standard input while it
 * lives, so calls must not overlap.
 */
#include "web/engine/engine.h"

#include <array>
#include <cstdint>
#include <fcntl.h>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include <CLI/TypeTools.hpp>

#include "batch/report.h"
#include "batch/sheet_report.h"
#include "batch/system_run.h"
#include "classroom/exercise_generator.h"
#include "cli/check_run.h"
#include "cli/classroom_run.h"
#include "cli/driver.h"
#include "core/decimal_separator.h"
#include "core/solver_variant.h"
#include "gauss_version.h"
#include "study/html_protocol.h"
#include "study/protocol_report.h"

namespace gauss::web {

namespace {

using batch::TSystemCells;

// A request that gauss4 would refuse on its command line: the message as
// gauss4 writes it.
class EUsage {
 public:
  explicit EUsage(std::string message) : message_(std::move(message)) {}
  const std::string& Message() const noexcept { return message_; }

 private:
  std::string message_;
};

// Status 2 with no output. The prefix and the help hint are added here, so messages are thrown
// without them: "WORK is required" becomes "gauss4: WORK is required", followed by the hint line.
TResult UsageResult(const EUsage& usage) {
  return {2, "", "gauss4: " + usage.Message() + "\nRun 'gauss4 --help' for more information.\n"};
}

// The value of option name (given without its dashes) among choices, as
// CLI11 checks it for gauss4.
std::string_view Choice(const TRequest& request, std::string_view name, std::string_view fallback,
                        std::initializer_list<std::string_view> choices) {
  // The fallback stands in only for an absent option. One given as an empty text keeps that text
  // and is refused unless the choices list it. The view returned points into the request's texts
  // or the caller's fallback and owns nothing.
  const std::string_view value = request.Value(name).value_or(fallback);
  for (const std::string_view choice : choices)
    if (value == choice) return value;
  // Only the failing path builds the list, in the order the caller wrote it: format=xml in Report
  // gives "--format: xml not in {text,json,html,csv}".
  std::string set;
  for (const std::string_view choice : choices) {
    if (!set.empty()) set += ',';
    set += choice;
  }
  throw EUsage("--" + std::string(name) + ": " + std::string(value) + " not in {" + set + "}");
}

// Choice has already refused every other spelling, so one comparison is enough to tell the two
// variants apart.
TSolverVariant Variant(const TRequest& request) {
  return Choice(request, "variant", "kivo-pro", {"kivo-pro", "ternova"}) == "ternova"
             ? TSolverVariant::svTernova
             : TSolverVariant::svKivoPro;
}

// The separator given, "." when none is: a page has no locale to take one
// from. Refused as gauss4 refuses it, with the CSV delimiter when one is set.
TDecimalSeparator Separator(const TRequest& request, std::optional<char> delimiter = std::nullopt) {
  const std::optional<std::string_view> text = request.Value("separator");
  if (!text) return TDecimalSeparator();
  const std::optional<TDecimalSeparator> separator = TDecimalSeparator::FromUtf8(*text);
  if (!separator) throw EUsage("--separator: must be exactly one character");
  // RefusedSeparator answers with the reason for a refusal, and an empty text means the separator
  // is accepted. Without a delimiter the separator is judged on its own.
  const std::string refused = RefusedSeparator(*separator, delimiter);
  if (!refused.empty()) throw EUsage("--separator: " + refused);
  return *separator;
}

// Every name of the request is one of names: an option the command takes,
// or a part of the request ("cell", "text").
void RefuseUnknown(const TRequest& request, std::initializer_list<std::string_view> names) {
  // Handlers call this before reading any value, so a misspelt name is reported even when another
  // option also has a bad value. The first unknown name in request order is the one named.
  for (const auto& [name, value] : request.Fields()) {
    bool known = false;
    for (const std::string_view n : names)
      known = known || n == name;
    if (!known) throw EUsage("The following argument was not expected: --" + std::string(name));
  }
}

// A flag: "true" or "false" (absent: false).
bool Flag(const TRequest& request, std::string_view name) {
  // Only the two exact words pass; "1", "yes" or an empty text is a usage error rather than a
  // silent false.
  const std::string_view value = request.Value(name).value_or("false");
  if (value != "true" && value != "false")
    throw EUsage("--" + std::string(name) + ": " + std::string(value) + " is not true or false");
  return value == "true";
}

// A number option, converted as CLI11 converts it for gauss4.
template <typename TNumber>
TNumber Number(const TRequest& request, std::string_view name, TNumber fallback) {
  const std::optional<std::string_view> text = request.Value(name);
  if (!text) return fallback;
  TNumber value{};
  // lexical_cast lives in CLI11's detail namespace, which is not its public interface, so check
  // this call when CLI11 is updated. Callers pass the option structure's own default as fallback,
  // which keeps the defaults in one place.
  if (!CLI::detail::lexical_cast(std::string(*text), value))
    throw EUsage("Could not convert: --" + std::string(name) + " = " + std::string(*text));
  return value;
}

// The twenty cells "cell" of a request, equation by equation; fewer are
// empty texts, as in an empty grid.
TSystemCells Cells(const TRequest& request) {
  TSystemCells cells;
  const std::vector<std::string_view> values = request.Values("cell");
  // Five cells make one equation, so value 7 (counting from 0) lands in cells[1][2]. Values past
  // the twentieth are ignored, which also keeps the indexes inside the grid.
  for (std::size_t i = 0; i < values.size() && i < 20; ++i)
    cells[i / 5][i % 5] = std::string(values[i]);
  return cells;
}

// One system as gauss4 reads it from standard input: "<stdin>", line 1.
constexpr std::string_view kStandardInput = "<stdin>";

TResult Solve(const TRequest& request) {
  RefuseUnknown(request, {"variant", "separator", "cell"});
  // The options are converted before the run, so a bad one throws while there is no output yet.
  const TSolverVariant variant = Variant(request);
  const TDecimalSeparator separator = Separator(request);
  batch::TSystemReport report = batch::RunSystem(Cells(request), variant, separator);
  report.Number = 1;
  TResult result;
  batch::AppendJsonReport(result.Output, report, kStandardInput, 1);
  // Only roError gives status 1. Any other outcome of the system counts as an answer and gives 0.
  result.Status = report.Outcome == batch::TRunOutcome::roError ? 1 : 0;
  return result;
}

TResult Protocol(const TRequest& request) {
  RefuseUnknown(request, {"variant", "separator", "cell"});
  const TSolverVariant variant = Variant(request);
  const TDecimalSeparator separator = Separator(request);
  // Same path as Solve, but through RunStudy, with the steps and the exact values switched on for
  // the report.
  batch::TStudyReport report =
      batch::RunStudy(Cells(request), variant, separator, {.Steps = true, .Exact = true});
  report.Number = 1;
  TResult result;
  batch::AppendJsonReport(result.Output, report, kStandardInput, 1);
  result.Status = report.Outcome == batch::TRunOutcome::roError ? 1 : 0;
  return result;
}

TResult ProtocolHtml(const TRequest& request) {
  RefuseUnknown(request, {"variant", "separator", "cell"});
  const TSolverVariant variant = Variant(request);
  const TDecimalSeparator separator = Separator(request);
  batch::TStudyReport report = batch::RunStudy(Cells(request), variant, separator,
                                               {.Steps = true, .Exact = true, .Input = true});
  report.Number = 1;
  TResult result;
  // The page is built by appending to one text, so begin, system and end must stay in this order.
  batch::AppendHtmlBegin(result.Output, variant, separator);
  batch::AppendHtmlSystem(result.Output, report, kStandardInput, 1);
  batch::AppendHtmlEnd(result.Output, "");
  result.Status = report.Outcome == batch::TRunOutcome::roError ? 1 : 0;
  return result;
}

// The input text under every name asked for.
class TTextOpener : public batch::TInputOpener {
 public:
  // Keeps a view, not a copy: the request's bytes must outlive the opener and the sources it hands
  // out.
  explicit TTextOpener(std::string_view text) : text_(text) {}
  std::unique_ptr<batch::TByteSource> Open(const std::string&) override {
    return std::make_unique<batch::TStringSource>(text_);
  }

 private:
  std::string_view text_;
};

class TStringSink : public batch::TByteSink {
 public:
  // Appends straight into the caller's string, which must outlive the sink and stay where it is
  // while the run writes.
  explicit TStringSink(std::string& out) : out_(out) {}
  void Write(std::string_view bytes) override { out_.append(bytes); }

 private:
  std::string& out_;
};

TResult Report(const TRequest& request) {
  RefuseUnknown(request, {"variant", "separator", "format", "steps", "exact", "input", "delimiter",
                          "header", "name", "text"});
  batch::TBatchOptions options;
  options.Variant = Variant(request);
  const std::string_view format =
      Choice(request, "format", "text", {"text", "json", "html", "csv"});
  options.Output = format == "json"   ? batch::TOutputFormat::ofJson
                   : format == "html" ? batch::TOutputFormat::ofHtml
                   : format == "csv"  ? batch::TOutputFormat::ofSheet
                                      : batch::TOutputFormat::ofText;
  options.Protocol.Steps = Flag(request, "steps");
  options.Protocol.Exact = Flag(request, "exact");
  // Comes after the flags are read, so for html a malformed steps or exact is still refused, while
  // valid ones are overridden: the page has all three parts, as in ProtocolHtml.
  if (format == "html") options.Protocol = {.Steps = true, .Exact = true, .Input = true};
  const std::string_view input = Choice(request, "input", "auto", {"auto", "tsv", "csv"});
  options.Reader.Format = input == "csv"   ? batch::TInputFormat::ifCsv
                          : input == "tsv" ? batch::TInputFormat::ifTsv
                                           : batch::TInputFormat::ifAuto;
  // Must precede the call of Separator below, which checks the separator against this delimiter.
  // The ";" fallback is never used, since the option is known to be present; when it is absent the
  // reader keeps its own default.
  if (request.Value("delimiter"))
    options.Reader.Delimiter = Choice(request, "delimiter", ";", {";", ","})[0];
  if (Flag(request, "header")) options.Reader.Header = batch::TReaderOptions::hdFirstLine;
  options.Separator = Separator(request, options.Reader.Delimiter);
  options.Reader.NumberSeparator = options.Separator;
  // Separator yields a value either way, so whether the user chose it has to be recorded apart.
  options.SeparatorGiven = request.Value("separator").has_value();
  options.SheetDelimiter = batch::SheetDelimiter(options.Separator);
  options.Jobs = 1;
  // The name does not select any data, because TTextOpener returns the same text whatever name it
  // is asked for.
  options.Inputs = {std::string(request.Value("name").value_or("-"))};

  TTextOpener opener(request.Value("text").value_or(""));
  TResult result;
  TStringSink sink(result.Output);
  std::ostringstream errors;
  result.Status = batch::RunBatch(options, opener, sink, errors);
  result.Errors = std::move(errors).str();
  return result;
}

// The works of one check as files of the module's own file system (in
// memory), in a folder made for the call and removed after it, so that
// gauss4 check's own run reads them by their names: a relative name lies in
// the folder, which is the working folder during the call. A work named "-"
// is standard input, which is the file's during the call.
class TWorkFiles {
 public:
  TWorkFiles() {
    // mkdtemp replaces the X's in place, so this must be a writable array and not a string
    // literal.
    char folder[] = "/tmp/gauss4-XXXXXX";
    ::mkdir("/tmp", 0700);
    // Reported as bad_alloc because that is the only exception Call lets out; gauss4_call turns it
    // into a null result. The working folder is still unchanged here, and the destructor does not
    // run for a constructor that throws.
    if (::mkdtemp(folder) == nullptr) throw std::bad_alloc();
    folder_ = folder;
    ::chdir(folder_.c_str());
  }
  // Undoes the call in a needed order: standard input first, then out of the folder, then its
  // contents, then the folder itself.
  ~TWorkFiles() {
    if (savedInput_ >= 0) {
      ::dup2(savedInput_, STDIN_FILENO);
      ::close(savedInput_);
    }
    ::chdir("/");
    // Backwards, because a folder is recorded before what lies in it and rmdir takes only empty
    // ones. For "a/b.tsv" the list is a, a/b.tsv, so the file goes first. unlink fails on a
    // folder, and then rmdir removes it.
    for (auto path = made_.rbegin(); path != made_.rend(); ++path)
      if (::unlink(path->c_str()) != 0) ::rmdir(path->c_str());
    ::rmdir(folder_.c_str());
  }
  // A copy would remove the same files and restore standard input a second time.
  TWorkFiles(const TWorkFiles&) = delete;
  TWorkFiles& operator=(const TWorkFiles&) = delete;

  // Writes text under name, making the folders on its way.
  void Add(const std::string& name, std::string_view text) {
    if (name == "-") {
      const std::string path = folder_ + "/.standard-input";
      Write(path, text);
      const int fd = ::open(path.c_str(), O_RDONLY);
      // Saved only once: with a second "-" descriptor 0 is already the first work's file, and
      // saving that would lose the real standard input.
      if (savedInput_ < 0) savedInput_ = ::dup(STDIN_FILENO);
      ::dup2(fd, STDIN_FILENO);
      ::close(fd);
      return;
    }
    // The search starts at 1 so that the leading slash of an absolute name does not give an empty
    // folder name. "a/b/c.tsv" makes "a", then "a/b".
    for (std::size_t slash = name.find('/', 1); slash != std::string::npos;
         slash = name.find('/', slash + 1)) {
      const std::string folder = name.substr(0, slash);
      // Only folders that mkdir really made are recorded. One that was there before, or that an
      // earlier work made, fails here and is not listed again.
      if (::mkdir(folder.c_str(), 0700) == 0) made_.push_back(Absolute(folder));
    }
    Write(name, text);
  }

 private:
  // Paths are recorded in absolute form because the destructor has left the folder by the time it
  // removes them, and relative ones would no longer lead there.
  std::string Absolute(const std::string& path) const {
    return path.starts_with('/') ? path : folder_ + "/" + path;
  }
  void Write(const std::string& path, std::string_view text) {
    // Binary mode and truncation leave exactly the bytes of the text, with line ends untouched,
    // even when the same name is written twice.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (file) made_.push_back(Absolute(path));
  }

  std::string folder_;
  std::vector<std::string> made_;
  int savedInput_ = -1;
};

TResult Generate(const TRequest& request) {
  RefuseUnknown(request, {"seed", "count", "solution", "range", "coefficients", "exchange", "hand",
                          "singular", "variant", "output", "delimiter", "sheet", "key", "points",
                          "separator"});
  batch::TGenerateOptions options;
  if (const std::optional<std::string_view> seed = request.Value("seed")) {
    // ReadSeed gives nothing for a text that is not a seed in range; the largest one accepted is
    // 2^64 - 1. With no seed in the request, options.Seed keeps its default.
    const std::optional<std::uint64_t> value = batch::ReadSeed(*seed);
    if (!value) throw EUsage("--seed: must be a whole number from 0 to 18446744073709551615");
    options.Seed = *value;
  }
  options.Count = Number<long long>(request, "count", options.Count);
  const std::string_view solution =
      Choice(request, "solution", "integer", {"integer", "fraction", "decimal"});
  options.Solution = solution == "fraction"  ? batch::TSolutionKind::skFraction
                     : solution == "decimal" ? batch::TSolutionKind::skDecimal
                                             : batch::TSolutionKind::skInteger;
  options.Range = Number<int>(request, "range", options.Range);
  options.Coefficients = Number<int>(request, "coefficients", options.Coefficients);
  // Absent and "never" differ: without the option Exchanges keeps its default, while "never" sets
  // it to 0.
  if (request.Value("exchange")) {
    const std::string_view exchange =
        Choice(request, "exchange", "never", {"never", "once", "twice"});
    options.Exchanges = exchange == "twice" ? 2 : exchange == "once" ? 1 : 0;
  }
  options.Hand = Flag(request, "hand");
  options.Singular = Flag(request, "singular");
  options.Variant = Variant(request);
  const std::string_view output = Choice(request, "output", "tsv", {"tsv", "csv", "html"});
  options.Delimiter = Choice(request, "delimiter", ",", {";", ","})[0];
  const bool sheet = Flag(request, "sheet");
  const bool key = Flag(request, "key");
  if (sheet && key) throw EUsage("--sheet excludes --key");
  // The flags win over output: key=true gives the key whatever output says, and sheet=true with
  // output=csv gives the sheet. The output value has been checked by then in any case.
  options.Output = key                         ? batch::TExerciseFormat::efKey
                   : sheet || output == "html" ? batch::TExerciseFormat::efSheet
                   : output == "csv"           ? batch::TExerciseFormat::efCsv
                                               : batch::TExerciseFormat::efTsv;
  // Separator() is not used here, because its RefusedSeparator check would apply to every output
  // format; below it is made for CSV with ';' alone.
  if (const std::optional<std::string_view> text = request.Value("separator")) {
    const std::optional<TDecimalSeparator> separator = TDecimalSeparator::FromUtf8(*text);
    if (!separator) throw EUsage("--separator: must be exactly one character");
    options.Separator = *separator;
  }
  std::ostringstream out;
  std::ostringstream errors;
  TResult result;
  // The points file as gauss4 generate --points reads it: a file of the
  // module's own file system for the call.
  if (const std::optional<std::string_view> points = request.Value("points")) {
    // Lives only in this block: once the points are read into options.Points, the folder is
    // removed and the working folder left before RunGenerate starts. The early return cleans up in
    // the same way.
    TWorkFiles files;
    files.Add("points", *points);
    if (!batch::ReadPointsFile("points", options.Points, "gauss4 generate", errors)) {
      result.Status = 2;
      result.Errors = std::move(errors).str();
      return result;
    }
  }
  // A ';' decimal separator between ';'s no spreadsheet writes, nor gauss4 reads.
  if (options.Output == batch::TExerciseFormat::efCsv && options.Delimiter == ';') {
    const std::string refused = RefusedSeparator(options.Separator, options.Delimiter);
    if (!refused.empty()) return {2, "", "gauss4 generate: " + refused + "\n"};
  }
  result.Status = batch::RunGenerate(options, out, errors);
  result.Output = std::move(out).str();
  result.Errors = std::move(errors).str();
  return result;
}

TResult Check(const TRequest& request) {
  RefuseUnknown(request, {"format", "separator", "points", "name", "text"});
  batch::TCheckOptions options;
  const std::string_view format = Choice(request, "format", "text", {"text", "json", "html"});
  options.Format = format == "json"   ? batch::TWorkFormat::wfJson
                   : format == "html" ? batch::TWorkFormat::wfHtml
                                      : batch::TWorkFormat::wfText;
  if (const std::optional<std::string_view> text = request.Value("separator")) {
    const std::optional<TDecimalSeparator> given = TDecimalSeparator::FromUtf8(*text);
    if (!given) throw EUsage("--separator: must be exactly one character");
    options.Separator = *given;
  }
  const std::vector<std::string_view> names = request.Values("name");
  const std::vector<std::string_view> texts = request.Values("text");
  if (names.empty()) throw EUsage("WORK is required");

  // Declared after the last usage check and alive until the function returns, so the files are
  // there for the whole of RunCheck and are removed even if it throws.
  TWorkFiles files;
  for (std::size_t i = 0; i < names.size(); ++i) {
    options.Works.emplace_back(names[i]);
    // Names and texts pair up by position, not by their place among the other fields. A name
    // without a text gets an empty file: names a, b with one text leave b empty. Surplus texts are
    // ignored.
    files.Add(options.Works.back(), i < texts.size() ? texts[i] : std::string_view());
  }
  if (const std::optional<std::string_view> points = request.Value("points")) {
    options.PointsFile = "points";
    files.Add(*options.PointsFile, *points);
  }
  std::ostringstream out;
  std::ostringstream errors;
  TResult result;
  result.Status = batch::RunCheck(options, out, errors);
  result.Output = std::move(out).str();
  result.Errors = std::move(errors).str();
  return result;
}

}  // namespace

// Copies the views but not the bytes: the vector may go away after this, the texts may not. Five
// texts give two pairs. Testing i + 1 against the size also holds for an empty vector, where
// size() - 1 would wrap around.
TRequest::TRequest(const std::vector<std::string_view>& texts) {
  fields_.reserve(texts.size() / 2);
  for (std::size_t i = 0; i + 1 < texts.size(); i += 2)
    fields_.emplace_back(texts[i], texts[i + 1]);
}

// Scans to the end instead of stopping at the first match, so a repeated option takes its last
// value: variant=kivo-pro followed by variant=ternova gives ternova.
std::optional<std::string_view> TRequest::Value(std::string_view name) const {
  std::optional<std::string_view> value;
  for (const auto& [key, text] : fields_)
    if (key == name) value = text;
  return value;
}

std::vector<std::string_view> TRequest::Values(std::string_view name) const {
  std::vector<std::string_view> values;
  for (const auto& [key, text] : fields_)
    if (key == name) values.push_back(text);
  return values;
}

TResult Call(int command, const TRequest& request) {
  try {
    // TCommand has int as its underlying type, so the cast is defined for any number from
    // JavaScript. One that matches no case leaves the switch and gets the status 2 answer below
    // it.
    switch (static_cast<TCommand>(command)) {
      case TCommand::coVersion:
        return {0, kProjectVersion, ""};
      case TCommand::coSolve:
        return Solve(request);
      case TCommand::coProtocol:
        return Protocol(request);
      case TCommand::coProtocolHtml:
        return ProtocolHtml(request);
      case TCommand::coReport:
        return Report(request);
      case TCommand::coGenerate:
        return Generate(request);
      case TCommand::coCheck:
        return Check(request);
    }
    return {2, "", "gauss4: no such call\n"};
  } catch (const EUsage& usage) {
    // EUsage has no base class, so only a handler naming it catches it. A bad_alloc passes through
    // to gauss4_call.
    return UsageResult(usage);
  }
}

}  // namespace gauss::web
