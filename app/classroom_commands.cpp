#include "app/classroom_commands.h"

#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "classroom/exercise_generator.h"
#include "cli/check_run.h"
#include "cli/classroom_run.h"
#include "core/decimal_separator.h"

namespace gauss::app {

namespace {

struct TGenerateCommand {
  CLI::App* Command = nullptr;
  batch::TGenerateOptions Options;
  std::string Solution = "integer";
  std::string Exchange;
  std::string Variant = "kivo-pro";
  std::string Output = "tsv";
  std::string Separator;
  std::string Seed;  // used only when the option is given
  bool Sheet = false;
  bool Key = false;
  CLI::Option* SeparatorOption = nullptr;
  std::string Points;
  CLI::Option* PointsOption = nullptr;
};

TGenerateCommand generate;

struct TCheckCommand {
  CLI::App* Command = nullptr;
  std::vector<std::string> Works;
  bool Json = false;
  bool Html = false;
  std::string Separator;
  CLI::Option* SeparatorOption = nullptr;
  std::string Points;
  CLI::Option* PointsOption = nullptr;
  std::vector<std::string> ClassFiles;
  std::string Reports;
  CLI::Option* ReportsOption = nullptr;
};

TCheckCommand check;

CLI::Validator OneCharacter() {
  return CLI::Validator(
      [](const std::string& text) {
        return TDecimalSeparator::FromUtf8(text) ? std::string() : "must be exactly one character";
      },
      "");
}

void AddGenerate(CLI::App& app) {
  TGenerateCommand& g = generate;
  g.Command = app.add_subcommand(
      "generate",
      "Exercises for Gaussian elimination by hand, in gauss4's input format or as a sheet.");
  CLI::App& c = *g.Command;
  c.add_option("--seed", g.Seed, "the same seed gives the same systems, 0 to 18446744073709551615")
      ->check(CLI::Validator(
          [](const std::string& text) {
            return batch::ReadSeed(text) ? std::string()
                                         : "must be a whole number from 0 to 18446744073709551615";
          },
          ""))
      ->default_str(std::to_string(g.Options.Seed))
      ->type_name("S");
  c.add_option("--count", g.Options.Count, "number of systems")->capture_default_str();
  c.add_option("--solution", g.Solution,
               "integer (within --range), fraction (denominators up to 12) or decimal "
               "(at most 2 places)")
      ->check(CLI::IsMember({"integer", "fraction", "decimal"}))
      ->capture_default_str();
  c.add_option("--range", g.Options.Range, "every unknown lies in -R..R")->capture_default_str();
  c.add_option("--coefficients", g.Options.Coefficients,
               "every coefficient is a whole number in -R..R")
      ->capture_default_str();
  c.add_option("--exchange", g.Exchange, "row exchanges the solver makes (default: whatever comes)")
      ->check(CLI::IsMember({"never", "once", "twice"}));
  c.add_flag("--hand", g.Options.Hand,
             "every multiplier, entry and right side of the elimination is whole or a "
             "fraction with denominator up to 12");
  c.add_flag("--singular", g.Options.Singular,
             "singular matrices (rank 2 or 3): the run stops, in the chosen variant");
  c.add_option("--variant", g.Variant, "the program whose stops count")
      ->check(CLI::IsMember({"kivo-pro", "ternova"}))
      ->capture_default_str();
  c.add_option("--output", g.Output, "tsv or csv (for gauss4), or html (the exercise sheet)")
      ->check(CLI::IsMember({"tsv", "csv", "html"}))
      ->capture_default_str();
  CLI::Option* sheet =
      c.add_flag("--sheet", g.Sheet, "the exercise sheet as HTML (the same as --output html)");
  c.add_flag("--key", g.Key,
             "the answer key as HTML: each step in exact fractions beside the program's own")
      ->excludes(sheet);
  g.PointsOption = c.add_option("--points", g.Points,
                                "the points of each stage for the sheet and the key, from the "
                                "file that gauss4 check --points reads")
                       ->type_name("FILE");
  c.footer(
      "The systems are written in gauss4's input format, an empty line between two. With the\n"
      "same options, 'gauss4 generate ... --key' makes the answer key of the sheet that\n"
      "'gauss4 generate ... --sheet' makes; 'gauss4 generate ... | gauss4 --steps --exact --html'\n"
      "the program's protocol of it.\n\n"
      "Exit status: the table in gauss4(1), one for every command (2: options that cannot be "
      "met or a points file that cannot be read, 3: the output not written).");
  g.SeparatorOption = c.add_option("--separator", g.Separator,
                                   "decimal separator, exactly one character (default: the "
                                   "locale's)")
                          ->check(OneCharacter())
                          ->type_name("CHAR");
}

void AddCheck(CLI::App& app) {
  TCheckCommand& k = check;
  k.Command = app.add_subcommand(
      "check",
      "Checks students' hand work stage by stage, one work or a class (see gauss4(1) for the "
      "format).");
  CLI::App& c = *k.Command;
  c.add_option("WORK", k.Works,
               "work files, folders (their .tsv, .csv and .txt files) or \"-\" for standard "
               "input")
      ->required();
  k.PointsOption = c.add_option("--points", k.Points,
                                "the points of each stage, from a file of lines such as "
                                "\"krok1 = 2\" (see gauss4(1))")
                       ->type_name("FILE");
  c.add_option("--class", k.ClassFiles,
               "the class table into FILE: .csv for a spreadsheet, .html, or text (repeatable)")
      ->type_name("FILE");
  k.ReportsOption = c.add_option("--reports", k.Reports,
                                 "each student's report into this folder instead of the "
                                 "standard output")
                        ->check(CLI::ExistingDirectory)
                        ->type_name("DIR");
  CLI::Option* json = c.add_flag("--json", k.Json, "the report as one JSON object");
  c.add_flag("--html", k.Html, "the report as a printable HTML page")->excludes(json);
  k.SeparatorOption = c.add_option("--separator", k.Separator,
                                   "decimal separator, exactly one character (default: the "
                                   "locale's)")
                          ->check(OneCharacter())
                          ->type_name("CHAR");
  c.footer(
      "Exit status over all works, as the table in gauss4(1) gives it for every command: 0 when "
      "every work is complete and right, 1 when some work has a mistake or misses a part, 2 for "
      "a file that cannot be read (the others are still checked), 3 for an output not written.");
}

int RunCheckCommand(std::ostream& out) {
  const TCheckCommand& k = check;
  batch::TCheckOptions options;
  options.Works = k.Works;
  options.Format = k.Html   ? batch::TWorkFormat::wfHtml
                   : k.Json ? batch::TWorkFormat::wfJson
                            : batch::TWorkFormat::wfText;
  options.Separator = k.SeparatorOption->count() > 0 ? *TDecimalSeparator::FromUtf8(k.Separator)
                                                     : LocaleDecimalSeparator();
  if (k.PointsOption->count() > 0) options.PointsFile = k.Points;
  options.ClassFiles = k.ClassFiles;
  if (k.ReportsOption->count() > 0) options.ReportsFolder = k.Reports;
  return batch::RunCheck(options, out, std::cerr);
}

int RunGenerateCommand(std::ostream& out) {
  TGenerateCommand& g = generate;
  batch::TGenerateOptions options = g.Options;
  if (!g.Seed.empty()) options.Seed = *batch::ReadSeed(g.Seed);
  static const std::map<std::string, batch::TSolutionKind> kKinds = {
      {"integer", batch::TSolutionKind::skInteger},
      {"fraction", batch::TSolutionKind::skFraction},
      {"decimal", batch::TSolutionKind::skDecimal}};
  options.Solution = kKinds.at(g.Solution);
  if (g.Exchange == "never") options.Exchanges = 0;
  if (g.Exchange == "once") options.Exchanges = 1;
  if (g.Exchange == "twice") options.Exchanges = 2;
  options.Variant = g.Variant == "ternova" ? TSolverVariant::svTernova : TSolverVariant::svKivoPro;
  options.Output = g.Key                           ? batch::TExerciseFormat::efKey
                   : g.Sheet || g.Output == "html" ? batch::TExerciseFormat::efSheet
                   : g.Output == "csv"             ? batch::TExerciseFormat::efCsv
                                                   : batch::TExerciseFormat::efTsv;
  if (g.PointsOption->count() > 0 &&
      !batch::ReadPointsFile(g.Points, options.Points, "gauss4 generate", std::cerr))
    return 2;
  options.Separator = g.SeparatorOption->count() > 0 ? *TDecimalSeparator::FromUtf8(g.Separator)
                                                     : LocaleDecimalSeparator();
  return batch::RunGenerate(options, out, std::cerr);
}

}  // namespace

void AddClassroomCommands(CLI::App& app) {
  AddGenerate(app);
  AddCheck(app);
}

std::optional<int> RunClassroomCommand(std::ostream& out) {
  if (generate.Command != nullptr && generate.Command->parsed()) return RunGenerateCommand(out);
  if (check.Command != nullptr && check.Command->parsed()) return RunCheckCommand(out);
  return std::nullopt;
}

}  // namespace gauss::app
