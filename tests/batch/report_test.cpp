#include "batch/report.h"

#include <string>

#include <gtest/gtest.h>

#include "batch/system_run.h"
#include "batch/visible_text.h"
#include "core/decimal_separator.h"
#include "end_of_run_systems.h"
#include "study/html_protocol.h"

namespace gauss::batch {
namespace {

using enum TRunOutcome;
using enum TSolveStage;
using testing::TSystemTexts;

TSystemCells Cells(const TSystemTexts& rows) {
  TSystemCells cells;
  for (std::size_t i = 0; i < 4; ++i)
    for (std::size_t j = 0; j < 5; ++j)
      cells[i][j] = rows[i][j];
  return cells;
}

std::string Json(const TSystemReport& report) {
  std::string out;
  AppendJsonReport(out, report, "marks.tsv", 1);
  return out;
}

std::string Text(const TSystemReport& report, std::string_view input = "marks.tsv", long line = 1) {
  std::string out;
  AppendTextReport(out, report, input, line);
  return out;
}

// Each way a run can end, with what the window shows after it: the members
// present are exactly the outputs the run wrote.
TEST(ReportTest, JsonHoldsExactlyWhatTheRunWrote) {
  struct TCase {
    const char* Name;
    TSystemTexts Rows;
    TSolverVariant Variant;
    std::string Json;
  };
  const TCase cases[] = {
      {"Example", testing::kExampleSystem, TSolverVariant::svTernova,
       R"({"system":7,"outcome":"completed","eliminated":{"matrix":[["-1","1","3","2"],["0","5","10","5"],["0","0","-5","0"],["0","0","0","5"]],"rightSide":["10","30","-10","15"]},"solution":["1","-1","2","3"],"determinant":"125","input":"marks.tsv:1"})"
       "\n"},
      {"KivoProStopsSilently", testing::kNoPivotInColumnTwo, TSolverVariant::svKivoPro,
       R"({"system":7,"outcome":"stopped","stage":"elimination","input":"marks.tsv:1"})"
       "\n"},
      {"TernovaAnnouncesTheStop", testing::kTinyLastPivot, TSolverVariant::svTernova,
       R"({"system":7,"outcome":"stopped","stage":"back-substitution","message":"Neumim resit","eliminated":{"matrix":[["1","0","0","0"],["0","1","0","0"],["0","0","1","0"],["0","0","0","1E-300"]],"rightSide":["1","1","1","10000000000"]},"input":"marks.tsv:1"})"
       "\n"},
      // The cell's text is quoted whole, a quote inside it escaped for JSON.
      {"ConversionError",
       {{{"1", "2", "3", "4", "5"},
         {"1", "2", "\"x\"\t", "4", "5"},
         {"1", "2", "3", "4", "5"},
         {"1", "2", "3", "4", "5"}}},
       TSolverVariant::svKivoPro,
       R"({"system":7,"outcome":"error","stage":"input","message":"'\"x\"\t' is not a valid floating point value.","input":"marks.tsv:1"})"
       "\n"},
      {"OverflowInTheDeterminant", testing::kOverflowInDeterminant, TSolverVariant::svKivoPro,
       R"({"system":7,"outcome":"error","stage":"determinant","message":"Floating point overflow.","eliminated":{"matrix":[["1E100","0","0","0"],["0","1E100","0","0"],["0","0","1E100","0"],["0","0","0","1E100"]],"rightSide":["1E100","1E100","1E100","1E100"]},"solution":["1","1","1","1"],"input":"marks.tsv:1"})"
       "\n"},
  };
  const TDecimalSeparator separator;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TSystemReport report = RunSystem(Cells(c.Rows), c.Variant, separator);
    report.Number = 7;
    EXPECT_EQ(Json(report), c.Json);
  }
}

TEST(ReportTest, TextShowsTheWindowsHeadingsWithAlignedColumns) {
  const TDecimalSeparator separator;
  TSystemReport report =
      RunSystem(Cells(testing::kExampleSystem), TSolverVariant::svKivoPro, separator);
  report.Number = 1;
  EXPECT_EQ(Text(report, "example.tsv", 1),
            std::string("System 1 (example.tsv:1): completed\n") + testing::kExampleTextReport);
}

// A separator of two UTF-8 bytes takes one column, like any other character.
TEST(ReportTest, TextAlignsByCharactersNotBytes) {
  const auto arabic = TDecimalSeparator::FromUtf8("\u066B");
  ASSERT_TRUE(arabic);
  const TDecimalSeparator separator = *arabic;
  TSystemReport report = RunSystem(Cells({{{"0\u066B5", "0", "0", "0", "1"},
                                           {"0", "0\u066B25", "0", "0", "1"},
                                           {"0", "0", "2", "0", "1"},
                                           {"0", "0", "0", "4", "1\u066B5"}}}),
                                   TSolverVariant::svKivoPro, separator);
  report.Number = 2;
  EXPECT_EQ(Text(report),
            "System 2 (marks.tsv:1): completed\n"
            "Soustava po eliminaci\n"
            "  0\u066B5     0  0  0 |   1\n"
            "    0  0\u066B25  0  0 |   1\n"
            "    0     0  2  0 |   1\n"
            "    0     0  0  4 | 1\u066B5\n"
            "Řešení\n"
            "      2\n"
            "      4\n"
            "    0\u066B5\n"
            "  0\u066B375\n"
            "determinant matice soustavy\n"
            "  1\n"
            "\n");
}

TEST(ReportTest, TextOfAnEarlyEndShowsTheMessageAndOnlyWhatWasWritten) {
  const TDecimalSeparator separator;
  const TSystemTexts& diagonal = testing::kTinyLastPivot;
  const std::string eliminated =
      "Soustava po eliminaci\n"
      "  1  0  0       0 |           1\n"
      "  0  1  0       0 |           1\n"
      "  0  0  1       0 |           1\n"
      "  0  0  0  1E-300 | 10000000000\n";
  TSystemReport stopped = RunSystem(Cells(diagonal), TSolverVariant::svTernova, separator);
  stopped.Number = 3;
  EXPECT_EQ(Text(stopped, "stops.tsv", 11),
            "System 3 (stops.tsv:11): stopped at back-substitution\n"
            "  Neumim resit\n" +
                eliminated + "\n");
  TSystemReport failed = RunSystem(Cells(diagonal), TSolverVariant::svKivoPro, separator);
  failed.Number = 3;
  EXPECT_EQ(Text(failed, "stops.tsv", 11),
            "System 3 (stops.tsv:11): error at back-substitution\n"
            "  Floating point overflow.\n" +
                eliminated + "\n");
  TSystemReport silent =
      RunSystem(Cells(testing::kNoPivotInColumnTwo), TSolverVariant::svKivoPro, separator);
  silent.Number = 1;
  EXPECT_EQ(Text(silent), "System 1 (marks.tsv:1): stopped at elimination\n\n");
}

// Text from the input reaches the terminal only as visible characters: an
// escape sequence in a cell must not clear the teacher's screen. JSON escapes
// them anyway and keeps the text exact.
TEST(ReportTest, TextShowsControlCharactersAsPictures) {
  TDecimalSeparator separator;
  TSystemReport report = RunSystem(Cells({{{"1", "\x1B[2J\x7F\u0085\u00A0", "0", "0", "1"},
                                           {"0", "1", "0", "0", "1"},
                                           {"0", "0", "1", "0", "1"},
                                           {"0", "0", "0", "1", "1"}}}),
                                   TSolverVariant::svKivoPro, separator);
  report.Number = 1;
  EXPECT_EQ(Text(report),
            "System 1 (marks.tsv:1): error at input\n"
            "  '\u241B[2J\u2421\uFFFD\u00A0' is not a valid floating point value.\n"
            "\n");
  // JSON escapes the C0 and the C1 controls (a one-byte CSI is one to a
  // terminal that reads Latin-1); DEL and the no-break space stay as they are.
  EXPECT_EQ(Json(report), R"({"system":1,"outcome":"error","stage":"input","message":"'\u001b[2J)"
                          "\x7F"
                          R"(\u0085)"
                          "\u00A0"
                          R"(' is not a valid floating point value.","input":"marks.tsv:1"})"
                          "\n");

  // A control character given as the separator takes its one column.
  separator = *TDecimalSeparator::FromUtf8("\x01");
  report = RunSystem(Cells({{{"0\x01"
                              "5",
                              "0", "0", "0", "1"},
                             {"0", "1", "0", "0", "1"},
                             {"0", "0", "1", "0", "1"},
                             {"0", "0", "0", "1", "1"}}}),
                     TSolverVariant::svKivoPro, separator);
  report.Number = 1;
  EXPECT_EQ(Text(report),
            "System 1 (marks.tsv:1): completed\n"
            "Soustava po eliminaci\n"
            "  0\u24015  0  0  0 | 1\n"
            "    0  1  0  0 | 1\n"
            "    0  0  1  0 | 1\n"
            "    0  0  0  1 | 1\n"
            "Řešení\n"
            "  2\n"
            "  1\n"
            "  1\n"
            "  1\n"
            "determinant matice soustavy\n"
            "  0\u24015\n"
            "\n");
}

// The edges of each range: every C0 control (U+0000 to U+001F) becomes
// U+2400 plus its code, DEL U+2421, each C1 control (U+0080 to U+009F)
// U+FFFD; the space, "~" and U+00A0 next to them stay as they are.
TEST(ReportTest, EachControlCharacterAtTheEdgesOfItsRange) {
  struct TCase {
    std::string Character;
    std::string Shown;
  };
  const TCase cases[] = {
      {std::string(1, '\0'), "\u2400"},
      {"\x01", "\u2401"},
      {"\x09", "\u2409"},
      {"\x0A", "\u240A"},
      {"\x1B", "\u241B"},
      {"\x1F", "\u241F"},
      {" ", " "},
      {"~", "~"},
      {"\x7F", "\u2421"},
      {"\u0080", "\uFFFD"},
      {"\u009F", "\uFFFD"},
      {"\u00A0", "\u00A0"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Shown);
    TSystemCells cells = Cells({{{"0", "0", "0", "0", "1"},
                                 {"0", "1", "0", "0", "1"},
                                 {"0", "0", "1", "0", "1"},
                                 {"0", "0", "0", "1", "1"}}});
    cells[0][0] = "x" + c.Character;
    TSystemReport report = RunSystem(cells, TSolverVariant::svKivoPro, TDecimalSeparator());
    report.Number = 1;
    EXPECT_EQ(Text(report), "System 1 (marks.tsv:1): error at input\n  'x" + c.Shown +
                                "' is not a valid floating point value.\n\n");
  }
}

// The hint beside the error box's text, for a cell that is no number only
// because of the separator or of a thousands separator.
TEST(InputHintTest, NamesWhatWouldReadTheCell) {
  const TDecimalSeparator point;
  const TDecimalSeparator comma = *TDecimalSeparator::FromUtf8(",");
  const std::string thousands =
      "thousands separators are not read (nor by the window): write the number without them";
  const std::string withComma =
      "with --separator , this cell reads as a number (the decimal separator here is \".\")";
  const std::string withPoint =
      "with --separator . this cell reads as a number (the decimal separator here is \",\")";
  struct TCase {
    std::string Cell;
    const TDecimalSeparator& Separator;
    std::optional<std::string> Hint;
  };
  const TCase cases[] = {
      {"1,5", point, withComma},
      {" -0,25 ", point, withComma},
      {"2.5", comma, withPoint},
      {"1,000", point, withComma},  // a decimal comma reads it; grouping is not guessed
      {"1 000", point, thousands},
      {"-12 345 678", comma, thousands},
      {"1\u00A0000", comma, thousands},
      {"1\u202F000\u202F000", point, thousands},
      {"1'000", point, thousands},
      {"1.000.000", comma, thousands},
      {"1,000,000", point, thousands},
      {"1 00", point, std::nullopt},
      {"1 0000", point, std::nullopt},
      {"abc", point, std::nullopt},
      {"1e5000", point, std::nullopt},
      {"", comma, std::nullopt},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Cell);
    EXPECT_EQ(InputHint(c.Cell, c.Separator), c.Hint);
  }
}

TEST(InputHintTest, TheReportHasItBesideTheMessage) {
  TSystemCells cells;
  for (auto& row : cells)
    for (auto& cell : row)
      cell = "1";
  cells[1][2] = "0,5";
  const TSystemReport report = RunSystem(cells, TSolverVariant::svKivoPro, TDecimalSeparator());
  ASSERT_TRUE(report.Hint);
  EXPECT_EQ(Text(report),
            "System 0 (marks.tsv:1): error at input\n"
            "  '0,5' is not a valid floating point value.\n"
            "  hint: with --separator , this cell reads as a number (the decimal separator here is "
            "\".\")\n\n");
}

// A page shows a text from the input as the text report does, with the
// characters of markup as references: nothing in it can make an element, and
// nothing can reorder, break or hide what the page shows.
TEST(HtmlTest, TextFromTheInputIsEscapedAndShownAsInTheTextReport) {
  struct TCase {
    std::string Text;
    std::string Html;
  };
  const TCase cases[] = {
      {"<b>&\"'x</b>", "&lt;b&gt;&amp;&quot;&#39;x&lt;/b&gt;"},
      {"\u202E51", "&lt;U+202E&gt;51"},
      {"r\u2066a\u2069.tsv", "r&lt;U+2066&gt;a&lt;U+2069&gt;.tsv"},
      {"1\u20285\u2029", "1&lt;U+2028&gt;5&lt;U+2029&gt;"},
      {"1\u200B5\u00AD\uFEFF", "1&lt;U+200B&gt;5&lt;U+00AD&gt;&lt;U+FEFF&gt;"},
      {"\x1B[2J\t\x7F", "\u241B[2J\u2409\u2421"},
      {"\u009B\xFF\xC3(", "\uFFFD\uFFFD\uFFFD("},
      {"1,5 \u00E9\u066B\u20AC", "1,5 \u00E9\u066B\u20AC"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Html);
    std::string out = "[";
    AppendVisibleHtml(out, c.Text);
    EXPECT_EQ(out, "[" + c.Html);
  }
}

// Every page begins alike: UTF-8, and a policy under which nothing is
// fetched and no script runs, only the page's inline style applies.
TEST(HtmlTest, ThePageStartsWithItsSecurityPolicy) {
  std::string page;
  AppendHtmlBegin(page, TSolverVariant::svKivoPro, TDecimalSeparator());
  EXPECT_EQ(page.substr(0, page.find("<meta name=\"viewport\"")),
            "<!DOCTYPE html>\n<html lang=\"cs\">\n<head>\n<meta charset=\"utf-8\">\n"
            "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
            "style-src 'unsafe-inline'; base-uri 'none'; form-action 'none'\">\n");
}

}  // namespace
}  // namespace gauss::batch
