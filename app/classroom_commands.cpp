/*
 * Registers the generate and check subcommands with CLI11 and turns their parsed values into the
 * options of the batch functions that do the work. Each subcommand has a struct on the heap whose
 * fields CLI11 fills during the parse, an Add function that binds those fields, and a Run function
 * that reads them afterwards. The constructor must therefore run before the parse and Run after
 * it. What a single option can get wrong is mostly refused by validators while parsing; checks
 * that need a file or several options together wait for the Run functions, which return an exit
 * status.
 */
#include "app/classroom_commands.h"

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "classroom/exercise_generator.h"
#include "cli/check_run.h"
#include "cli/classroom_run.h"
#include "cli/options.h"
#include "core/decimal_separator.h"
#include "core/messages.h"

namespace gauss::app {

// Options takes the values that need no further work, bound straight to its members. The other
// fields hold raw input that RunGenerateCommand converts or merges into a copy of Options.
struct TClassroomCommands::TGenerateCommand {
  // Not owned: the CLI::App given to the constructor owns the subcommand. Null until AddGenerate
  // has run.
  CLI::App* Command = nullptr;
  batch::TGenerateOptions Options;
  int Exchanges = -1;  // none given
  std::string Seed;    // used only when the option is given
  std::string Delimiter = ",";
  bool Sheet = false;
  bool Key = false;
  std::string Points;
  // Kept so that the run can ask count(), which tells an option that was given from one left out
  // without relying on the text.
  CLI::Option* PointsOption = nullptr;
  batch::TSeparatorOption Separator;
};

// Unlike the generate struct, this one embeds no batch options; RunCheckCommand carries each value
// over, so a new option needs a field here and a line there.
struct TClassroomCommands::TCheckCommand {
  CLI::App* Command = nullptr;
  std::vector<std::string> Works;
  bool Json = false;
  bool Html = false;
  batch::TSeparatorOption Separator;
  std::string Points;
  CLI::Option* PointsOption = nullptr;
  std::vector<std::string> ClassFiles;
  std::string Reports;
  CLI::Option* ReportsOption = nullptr;
};

namespace {

// CLI11 keeps references to the fields of g and writes them during the parse, so g must stay at
// the same address from here until then.
void AddGenerate(CLI::App& app, TClassroomCommands::TGenerateCommand& g) {
  g.Command = app.add_subcommand(
      "generate",
      Tr("Exercises for Gaussian elimination by hand, in gauss4's input format or as a sheet."));
  g.Command->group(Tr("Subcommands"));
  CLI::App& c = *g.Command;
  // The seed is read as text and only checked here, with an empty result meaning accepted. Since
  // g.Seed starts empty, default_str supplies the seed that the help shows.
  c.add_option("--seed", g.Seed,
               Tr("the same seed gives the same systems, 0 to 18446744073709551615"))
      ->check(CLI::Validator(
          [](const std::string& text) {
            return batch::ReadSeed(text)
                       ? std::string()
                       : Tr("must be a whole number from 0 to 18446744073709551615");
          },
          ""))
      ->default_str(std::to_string(g.Options.Seed))
      ->type_name("S");
  c.add_option("--count", g.Options.Count, Tr("number of systems"))->capture_default_str();
  batch::AddNamedOption(c, "--solution", g.Options.Solution, batch::kSolutionKindNames,
                        Tr("integer (within --range), fraction (denominators up to 12) or decimal "
                           "(at most 2 places)"));
  c.add_option("--range", g.Options.Range, Tr("every unknown lies in -R..R"))
      ->capture_default_str();
  c.add_option("--coefficients", g.Options.Coefficients,
               Tr("every coefficient is a whole number in -R..R"))
      ->capture_default_str();
  // Bound to the int beside Options, so that -1 can still mean not given; RunGenerateCommand
  // copies only values from 0 up.
  batch::AddNamedOption(c, "--exchange", g.Exchanges, batch::kExchangeNames,
                        Tr("row exchanges the solver makes (default: whatever comes)"));
  c.add_flag("--hand", g.Options.Hand,
             Tr("every multiplier, entry and right side of the elimination is whole or a "
                "fraction with denominator up to 12"));
  c.add_flag("--singular", g.Options.Singular,
             Tr("singular matrices (rank 2 or 3): the run stops, in the chosen variant"));
  batch::AddNamedOption(c, "--variant", g.Options.Variant, kVariantNames,
                        Tr("the program whose stops count"));
  batch::AddNamedOption(c, "--output", g.Options.Output, batch::kExerciseFormatNames,
                        Tr("tsv or csv (for gauss4), or html (the exercise sheet)"));
  // IsMember admits only these one-character texts, which is what lets RunGenerateCommand take the
  // first character without a length check.
  c.add_option("--delimiter", g.Delimiter,
               Tr("between the cells of --output csv: ',' (default; a cell with a decimal comma is "
                  "quoted) or ';' (as a Czech spreadsheet saves CSV)"))
      ->check(CLI::IsMember({";", ","}))
      ->type_name("CHAR");
  // The pointer is needed for the exclusion on --key below: giving both flags is a parse error, so
  // the run never has to choose between them.
  CLI::Option* sheet =
      c.add_flag("--sheet", g.Sheet, Tr("the exercise sheet as HTML (the same as --output html)"));
  c.add_flag("--key", g.Key,
             Tr("the answer key as HTML: each step in exact fractions beside the program's own"))
      ->excludes(sheet);
  g.PointsOption = c.add_option("--points", g.Points,
                                Tr("the points of each stage for the sheet and the key, from the "
                                   "file that gauss4 check --points reads"))
                       ->type_name("FILE");
  c.footer(
      Tr("The systems are written in gauss4's input format, an empty line between two.\n"
         "With the same options, 'gauss4 generate ... --key' makes the answer key of the\n"
         "sheet that 'gauss4 generate ... --sheet' makes, and\n"
         "'gauss4 generate ... | gauss4 --steps --exact --html' the program's protocol\n"
         "of it.\n"
         "\n"
         "Exit status: the table in gauss4(1), one for every command (2: options that\n"
         "cannot be met or a points file that cannot be read, 3: the output not written).\n"));
  batch::AddSeparatorOption(c, g.Separator, false);
}

void AddCheck(CLI::App& app, TClassroomCommands::TCheckCommand& k) {
  k.Command = app.add_subcommand(
      "check",
      Tr("Checks students' hand work stage by stage, one work or a class (see gauss4(1) for the "
         "format)."));
  k.Command->group(Tr("Subcommands"));
  CLI::App& c = *k.Command;
  // A name without dashes makes this a positional argument; required() turns a command line
  // without any work into a parse error.
  c.add_option("WORK", k.Works,
               Tr("work files, folders (their .tsv, .csv and .txt files) or \"-\" for standard "
                  "input"))
      ->required();
  k.PointsOption = c.add_option("--points", k.Points,
                                Tr("the points of each stage, from a file of lines such as "
                                   "\"krok1 = 2\" (see gauss4(1))"))
                       ->type_name("FILE");
  // One file per --class, so that the works after it stay works: taking them
  // as more table files would write the table over the students' files.
  c.add_option("--class", k.ClassFiles,
               Tr("the class table into FILE: .csv for a spreadsheet, .html, or text (repeatable)"))
      ->type_name("FILE")
      ->allow_extra_args(false);
  // ExistingDirectory refuses a missing folder during the parse, before any work is read.
  k.ReportsOption = c.add_option("--reports", k.Reports,
                                 Tr("each student's report into this folder instead of the "
                                    "standard output"))
                        ->check(CLI::ExistingDirectory)
                        ->type_name("DIR");
  CLI::Option* json = c.add_flag("--json", k.Json, Tr("the report as one JSON object"));
  c.add_flag("--html", k.Html, Tr("the report as a printable HTML page"))->excludes(json);
  batch::AddSeparatorOption(c, k.Separator, false);
  c.footer(
      Tr("Exit status over all works, as the table in gauss4(1) gives it for every\n"
         "command: 0 when every work is complete and right, 1 when some work has a\n"
         "mistake or misses a part, 2 for a file that cannot be read (the others are\n"
         "still checked), 3 for an output not written.\n"));
}

int RunCheckCommand(const TClassroomCommands::TCheckCommand& k, std::ostream& out) {
  batch::TCheckOptions options;
  options.Works = k.Works;
  // The flags exclude each other in AddCheck, so the order of the tests decides nothing; with
  // neither flag the report is text.
  options.Format = k.Html   ? batch::TWorkFormat::wfHtml
                   : k.Json ? batch::TWorkFormat::wfJson
                            : batch::TWorkFormat::wfText;
  options.Separator = batch::TakeSeparator(k.Separator, "gauss4 check", std::cerr);
  // Assigned only when the option was given; otherwise the options keep their own default. The
  // reports folder below follows the same rule.
  if (k.PointsOption->count() > 0) options.PointsFile = k.Points;
  options.ClassFiles = k.ClassFiles;
  if (k.ReportsOption->count() > 0) options.ReportsFolder = k.Reports;
  return batch::RunCheck(options, out, std::cerr);
}

int RunGenerateCommand(const TClassroomCommands::TGenerateCommand& g, std::ostream& out) {
  // Works on a copy, so the parsed values stay as they were and Run can be const.
  batch::TGenerateOptions options = g.Options;
  // The dereference relies on the validator of --seed, which has already accepted this same text
  // through ReadSeed.
  if (!g.Seed.empty()) options.Seed = *batch::ReadSeed(g.Seed);
  if (g.Exchanges >= 0) options.Exchanges = g.Exchanges;
  // The flags are applied after the copy and so override --output: "--output csv --sheet" gives
  // the sheet.
  if (g.Sheet) options.Output = batch::TExerciseFormat::efSheet;
  if (g.Key) options.Output = batch::TExerciseFormat::efKey;
  // The points are read before anything is generated, so a file that fails ends the command with
  // status 2 and nothing written to out.
  if (g.PointsOption->count() > 0 &&
      !batch::ReadPointsFile(g.Points, options.Points, "gauss4 generate", std::cerr))
    return 2;
  options.Delimiter = g.Delimiter[0];
  options.Separator = batch::TakeSeparator(g.Separator, "gauss4 generate", std::cerr);
  // A decimal comma between ','s is quoted, as spreadsheets write it; a ';'
  // decimal separator between ';'s no spreadsheet writes, nor gauss4 reads.
  if (options.Output == batch::TExerciseFormat::efCsv && options.Delimiter == ';') {
    // Must follow the flags above, because it depends on the final output format: "--output csv
    // --delimiter ';' --key" ends as the key and skips this test. An empty text means that the
    // pair is accepted.
    const std::string refused = batch::RefusedSeparatorText(options.Separator, options.Delimiter);
    if (!refused.empty()) {
      std::cerr << "gauss4 generate: " << refused << '\n';
      return 2;
    }
  }
  return batch::RunGenerate(options, out, std::cerr);
}

}  // namespace

// The structs are allocated first because the Add functions bind CLI11 to their fields; on the
// heap, their addresses do not depend on where this object lives.
TClassroomCommands::TClassroomCommands(CLI::App& app)
    : generate_(std::make_unique<TGenerateCommand>()), check_(std::make_unique<TCheckCommand>()) {
  AddGenerate(app, *generate_);
  AddCheck(app, *check_);
}

// Defaulted here and not in the header, where both structs are only declared: unique_ptr needs the
// complete types to delete them.
TClassroomCommands::~TClassroomCommands() = default;

// If both subcommands were parsed, only generate runs, as it is asked first. An empty result lets
// the caller go on to the main command, whereas 0 is the status of a subcommand that ran.
std::optional<int> TClassroomCommands::Run(std::ostream& out) const {
  if (generate_->Command->parsed()) return RunGenerateCommand(*generate_, out);
  if (check_->Command->parsed()) return RunCheckCommand(*check_, out);
  return std::nullopt;
}

}  // namespace gauss::app
