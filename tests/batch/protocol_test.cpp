// The study protocol of a run as the JSON line and the text report show it;
// every expected text worked out by hand from the elimination's rules (the
// condition numbers and exact values with SymPy).
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "batch/report.h"
#include "end_of_run_systems.h"
#include "study/html_protocol.h"
#include "study/protocol_report.h"

namespace gauss::batch {
namespace {

using testing::TSystemTexts;

TSystemCells Cells(const TSystemTexts& rows) {
  TSystemCells cells;
  for (std::size_t i = 0; i < 4; ++i)
    for (std::size_t j = 0; j < 5; ++j)
      cells[i][j] = rows[i][j];
  return cells;
}

const TDecimalSeparator kPoint;
const TProtocolOptions kStepsAndExact{.Steps = true, .Exact = true};

std::string Json(const TStudyReport& report) {
  std::string out;
  AppendJsonReport(out, report, "marks.tsv", 1);
  return out;
}

TEST(ProtocolJsonTest, MembersAfterTheWindowsOutputs) {
  struct TCase {
    const char* Name;
    TSystemTexts Rows;
    TSolverVariant Variant;
    std::string Json;
  };
  const TCase cases[] = {
      // Rows 1 and 3 exchanged in step 1; multipliers 0, 0, 2.5, then 0.5,
      // -1.25, then 4.5; ||A|| = 7, cond = 161/12 = 13.41...
      {"ExchangeWithTheFirstUsableRow",
       {{{"0", "1", "1", "1", "9"},
         {"0", "2", "1", "0", "7"},
         {"2", "1", "0", "1", "8"},
         {"5", "0", "1", "1", "12"}}},
       TSolverVariant::svKivoPro,
       R"({"system":1,"outcome":"completed","eliminated":{"matrix":[["2","1","0","1"],["0","2","1","0"],["0","0","0.5","1"],["0","0","0","-6"]],"rightSide":["8","7","5.5","-24"]},"solution":["1","2","3","4"],"determinant":"12",)"
       R"("steps":[)"
       R"({"column":1,"pivotRow":3,"exchangedWith":3,"multipliers":["0","0","2.5"],"matrix":[["2","1","0","1"],["0","2","1","0"],["0","1","1","1"],["0","-2.5","1","-1.5"]],"rightSide":["8","7","9","-8"]},)"
       R"({"column":2,"pivotRow":2,"multipliers":["0.5","-1.25"],"matrix":[["2","1","0","1"],["0","2","1","0"],["0","0","0.5","1"],["0","0","2.25","-1.5"]],"rightSide":["8","7","5.5","0.75"]},)"
       R"({"column":3,"pivotRow":3,"multipliers":["4.5"],"matrix":[["2","1","0","1"],["0","2","1","0"],["0","0","0.5","1"],["0","0","0","-6"]],"rightSide":["8","7","5.5","-24"]}],)"
       R"("backSubstitution":["4","3","2","1"],)"
       R"("exact":{"inputExact":[[true,true,true,true,true],[true,true,true,true,true],[true,true,true,true,true],[true,true,true,true,true]],"rank":4,"regular":true,"determinant":"12","solution":["1","2","3","4"],"solutionDigits":[15,15,15,15],"determinantDigits":15,"conditionNumber":"13.4","conditionValue":13.4,"conditionInfinite":false},"input":"marks.tsv:1"})"
       "\n"},
      // Step 1 leaves column 2 zero in rows 2 to 4; the matrix has rank 3.
      {"SingularStopsInColumnTwo", testing::kNoPivotInColumnTwo, TSolverVariant::svTernova,
       R"({"system":1,"outcome":"stopped","stage":"elimination","message":"Neumim resit",)"
       R"("steps":[)"
       R"({"column":1,"pivotRow":1,"multipliers":["2","3","1"],"matrix":[["1","2","3","4"],["0","0","-5","-7"],["0","0","-7","-10"],["0","0","-3","1"]],"rightSide":["1","0","0","3"]},)"
       R"({"column":2,"multipliers":[],"matrix":[["1","2","3","4"],["0","0","-5","-7"],["0","0","-7","-10"],["0","0","-3","1"]],"rightSide":["1","0","0","3"]}],)"
       R"("backSubstitution":[],)"
       R"("exact":{"inputExact":[[true,true,true,true,true],[true,true,true,true,true],[true,true,true,true,true],[true,true,true,true,true]],"rank":3,"regular":false,"determinant":"0","conditionNumber":"nekonečno","conditionValue":null,"conditionInfinite":true,"diagnosis":"Zadaná matice soustavy je přesně singulární (hodnost 3), soustava nemá jediné řešení: zastavení výpočtu je oprávněné."},"input":"marks.tsv:1"})"
       "\n"},
      // Every entry of column 1 is below 1e-8 but not zero: a regular matrix
      // (det 1/200000000) that only the threshold stops; 1e-9, -1e-9 and 5e-9
      // are no doubles.
      {"RegularStoppedByTheThreshold",
       {{{"1e-9", "1", "0", "0", "1"},
         {"-1e-9", "0", "1", "0", "1"},
         {"5e-9", "0", "0", "1", "1"},
         {"0", "1", "1", "1", "1"}}},
       TSolverVariant::svKivoPro,
       R"({"system":1,"outcome":"stopped","stage":"elimination",)"
       R"("steps":[{"column":1,"multipliers":[],"matrix":[["1E-9","1","0","0"],["-1E-9","0","1","0"],["5E-9","0","0","1"],["0","1","1","1"]],"rightSide":["1","1","1","1"]}],)"
       R"("backSubstitution":[],)"
       R"("exact":{"inputExact":[[false,true,true,true,true],[false,true,true,true,true],[false,true,true,true,true],[true,true,true,true,true]],"rank":4,"regular":true,"determinant":"1/200000000","solution":["400000000","3/5","7/5","-1"],"conditionNumber":"2400000000","conditionValue":2400000000,"conditionInfinite":false,"diagnosis":"Zadaná matice soustavy je regulární (hodnost 4), výpočet zastavil jen práh 1E-8: ve sloupci 1 nemá žádný prvek na diagonále ani pod ní velikost aspoň 1E-8."},"input":"marks.tsv:1"})"
       "\n"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TStudyReport report = RunStudy(Cells(c.Rows), c.Variant, kPoint, kStepsAndExact);
    report.Number = 1;
    EXPECT_EQ(Json(report), c.Json);
  }
}

TEST(ProtocolJsonTest, StepsOrExactAlone) {
  const TSystemTexts& rows = testing::kExampleSystem;
  TStudyReport steps = RunStudy(Cells(rows), TSolverVariant::svKivoPro, kPoint, {.Steps = true});
  EXPECT_TRUE(steps.Steps);
  EXPECT_FALSE(steps.Exact);
  EXPECT_EQ(Json(steps).find("\"exact\""), std::string::npos);
  TStudyReport exact = RunStudy(Cells(rows), TSolverVariant::svKivoPro, kPoint, {.Exact = true});
  EXPECT_FALSE(exact.Steps);
  ASSERT_TRUE(exact.Exact);
  EXPECT_EQ(Json(exact).find("\"steps\""), std::string::npos);
  // 7 x 3/5: the largest row sum of the matrix and of its inverse.
  EXPECT_EQ(exact.Exact->ConditionNumber, "4.2");
}

// A condition number beyond the range of a double is in the text alone: as
// a JSON number a reader would refuse it or read infinity. diag(1, 1, 1, c)
// with 0 < c <= 1 has ||A|| = 1 and ||A^-1|| = 1/c, so its condition number
// is 1/c (the run stops at the threshold; the exact reference goes on).
TEST(ProtocolJsonTest, AConditionNumberBeyondADoubleIsLeftOutAsANumber) {
  struct TCase {
    std::string Cell;
    std::string ConditionMembers;
  };
  const TCase cases[] = {
      {"1E-300", R"("conditionNumber":"1E300","conditionValue":1E300,"conditionInfinite":false)"},
      {"1E-308", R"("conditionNumber":"1E308","conditionValue":1E308,"conditionInfinite":false)"},
      {"1E-309", R"("conditionNumber":"1E309","conditionInfinite":false)"},
      // The largest double is 1.7976931348623157E308: 1/5.587E-309 =
      // 1.7899E308 is below it, 1/5.56E-309 = 1.7986E308 rounds to 1.8E308,
      // above it.
      {"5.587E-309",
       R"("conditionNumber":"1.79E308","conditionValue":1.79E308,"conditionInfinite":false)"},
      {"5.56E-309", R"("conditionNumber":"1.8E308","conditionInfinite":false)"},
      {"1E-400", R"("conditionNumber":"1E400","conditionInfinite":false)"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Cell);
    const char* small = c.Cell.c_str();
    const TSystemTexts rows = {{{"1", "0", "0", "0", "1"},
                                {"0", "1", "0", "0", "2"},
                                {"0", "0", "1", "0", "3"},
                                {"0", "0", "0", small, small}}};
    TStudyReport report = RunStudy(Cells(rows), TSolverVariant::svKivoPro, kPoint, {.Exact = true});
    report.Number = 1;
    const std::string json = Json(report);
    EXPECT_NE(json.find(c.ConditionMembers), std::string::npos) << json;
  }
}

TEST(ProtocolJsonTest, NothingForASystemRejectedAtInput) {
  TStudyReport report = RunStudy(Cells(testing::kBadRightSideFirst), TSolverVariant::svTernova,
                                 kPoint, {.Steps = true, .Exact = true, .Input = true});
  report.Number = 3;
  EXPECT_FALSE(report.Steps);
  EXPECT_FALSE(report.Exact);
  EXPECT_TRUE(report.Input);  // the HTML page shows the cells as typed
  EXPECT_EQ(
      Json(report),
      R"({"system":3,"outcome":"error","stage":"input","message":"'x' is not a valid floating point value.","input":"marks.tsv:1"})"
      "\n");
}

TEST(ProtocolTextTest, StopWithItsDiagnosis) {
  TStudyReport report = RunStudy(Cells(testing::kNoPivotInColumnTwo), TSolverVariant::svTernova,
                                 kPoint, kStepsAndExact);
  report.Number = 1;
  std::string out;
  AppendTextReport(out, report, "marks.tsv", 1);
  EXPECT_EQ(out,
            "System 1 (marks.tsv:1): stopped at elimination\n"
            "  Neumim resit\n"
            "Krok 1: sloupec 1, pivot v řádku 1\n"
            "  násobitel řádku 2: 2\n"
            "  násobitel řádku 3: 3\n"
            "  násobitel řádku 4: 1\n"
            "  1  2   3    4 | 1\n"
            "  0  0  -5   -7 | 0\n"
            "  0  0  -7  -10 | 0\n"
            "  0  0  -3    1 | 3\n"
            "Krok 2: sloupec 2, žádný použitelný pivot: výpočet se zastavil\n"
            "  1  2   3    4 | 1\n"
            "  0  0  -5   -7 | 0\n"
            "  0  0  -7  -10 | 0\n"
            "  0  0  -3    1 | 3\n"
            "Přesné řešení\n"
            "  zadaná čísla uložena přesně\n"
            "  hodnost 3, matice singulární\n"
            "  determinant matice soustavy: 0\n"
            "  Číslo podmíněnosti: nekonečno\n"
            "  Zadaná matice soustavy je přesně singulární (hodnost 3), soustava nemá jediné "
            "řešení: zastavení výpočtu je oprávněné.\n"
            "\n");
}

// An exactly singular matrix (rank 3: row 3 is twice row 2 less row 1)
// whose decimals are no doubles: rounding leaves every pivot usable, Kivo_Pro
// completes, and the exact part says that what it shows means nothing.
TEST(ProtocolTextTest, ACompletedRunOnASingularMatrixIsDiagnosed) {
  TSystemTexts rows = {{{"0.1", "0.2", "0.3", "0.4", "1"},
                        {"0.4", "0.5", "0.6", "0.7", "2"},
                        {"0.7", "0.8", "0.9", "1", "3"},
                        {"1", "0", "0", "1", "1"}}};
  const TStudyReport report =
      RunStudy(Cells(rows), TSolverVariant::svKivoPro, kPoint, kStepsAndExact);
  ASSERT_EQ(report.Outcome, TRunOutcome::roCompleted);
  ASSERT_TRUE(report.Exact);
  EXPECT_EQ(report.Exact->Rank, 3);
  ASSERT_TRUE(report.Exact->Diagnosis);
  EXPECT_EQ(*report.Exact->Diagnosis,
            "Zadaná matice soustavy je přesně singulární (hodnost 3), soustava nemá jediné "
            "řešení: výpočet doběhl jen proto, že zaokrouhlování nechalo pivoty nenulové. "
            "Zobrazené řešení a determinant jsou artefakty zaokrouhlování a nemají význam.");
  // A regular system that completes has none.
  EXPECT_FALSE(
      RunStudy(Cells(testing::kExampleSystem), TSolverVariant::svKivoPro, kPoint, kStepsAndExact)
          .Exact->Diagnosis);
}

// A cell whose exact value has more than 5000 digits (1E-101 with a
// significand of 4932 digits: 5032 after the separator) leaves the window's
// results as they are for its short form, and the exact part says why it is
// not there, in every report; the HTML page marks no typed cell then.
TEST(ProtocolTextTest, ACellTooLongForTheExactReference) {
  const std::string tiny = "0." + std::string(100, '0') + "1" + std::string(4931, '0');
  TSystemTexts rows = {{{"1", "", "0", "0", "1"},
                        {"0", "1", "0", "0", "2"},
                        {"0", "0", "1", "0", "3"},
                        {"0", "0", "0", "1", "4"}}};
  rows[0][1] = "1E-101";
  TStudyReport shortForm = RunStudy(Cells(rows), TSolverVariant::svKivoPro, kPoint, {});
  rows[0][1] = tiny.c_str();
  TStudyReport report =
      RunStudy(Cells(rows), TSolverVariant::svKivoPro, kPoint, {.Exact = true, .Input = true});
  shortForm.Number = report.Number = 1;
  ASSERT_TRUE(report.Exact);
  const std::string refusal =
      "přesný výpočet vynechán: číslo v rovnici 1 u x2 má v zápisu bez exponentu více než 5000 "
      "číslic";
  EXPECT_EQ(report.Exact->Refusal, refusal);

  std::string plain, text;
  AppendTextReport(plain, shortForm, "t.tsv", 1);
  AppendTextReport(text, report, "t.tsv", 1);
  // The window's part: x1 = 1 - 2E-101 rounds to 1.
  ASSERT_EQ(plain,
            "System 1 (t.tsv:1): completed\n"
            "Soustava po eliminaci\n"
            "  1  1E-101  0  0 | 1\n"
            "  0       1  0  0 | 2\n"
            "  0       0  1  0 | 3\n"
            "  0       0  0  1 | 4\n"
            "Řešení\n"
            "  1\n"
            "  2\n"
            "  3\n"
            "  4\n"
            "determinant matice soustavy\n"
            "  1\n"
            "\n");
  EXPECT_EQ(text, plain.substr(0, plain.size() - 1) + "Přesné řešení\n  " + refusal + "\n\n");

  const std::string json = Json(report);
  const std::string shortJson = Json(shortForm);
  // The refusal comes after the window's members, before "input".
  const std::string input = R"(,"input":"marks.tsv:1"})";
  ASSERT_TRUE(shortJson.ends_with(input + "\n"));
  EXPECT_EQ(json, shortJson.substr(0, shortJson.size() - input.size() - 1) +
                      R"(,"exact":{"refused":")" + refusal + "\"}" + input + "\n");

  std::string html;
  AppendHtmlSystem(html, report, "t.tsv", 1);
  EXPECT_NE(html.find("<p class=\"diagnosis\">" + refusal + "</p>"), std::string::npos);
  EXPECT_EQ(html.find("inexact"), std::string::npos);
  EXPECT_EQ(html.find("hodnost"), std::string::npos);
}

}  // namespace
}  // namespace gauss::batch
