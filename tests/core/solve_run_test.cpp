/*
 * Runs RunSolve on small systems of four equations through a view that keeps its cells in memory,
 * then checks what the run read, what it wrote and where it ended. A run goes through input,
 * elimination, back substitution and determinant, and writes the results of a stage before a later
 * stage can fail. It ends by completing, by stopping for want of a usable pivot, or by an
 * exception; the stage in the result tells how far it came in each case. The last test covers the
 * punctuation of error messages.
 */
#include "core/solve_run.h"

#include <array>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/exceptions.h"
#include "end_of_run_systems.h"
#include "system_builder.h"

namespace gauss {
namespace {

using enum TSolverVariant;
using enum TSolveStage;
using enum TStepOutcome;
using testing::kExampleSystem;
using testing::TSystemTexts;

// Input cells as texts, every read and write recorded in order.
class TRecordingView : public TSolveView {
 public:
  explicit TRecordingView(const TSystemTexts& rows) : rows_(rows) {}

  // The view is asked for column, then row, both from 0, while the table is indexed by row first.
  // "read 3,0" is thus the fourth coefficient of the first equation.
  std::string_view MatrixCell(int column, int row) override {
    Log.push_back("read " + std::to_string(column) + "," + std::to_string(row));
    return rows_[row][column];
  }
  std::string_view RightSideCell(int row) override {
    Log.push_back("read rhs " + std::to_string(row));
    // Index 4 is the right side, after the four coefficients 0 to 3.
    return rows_[row][4];
  }
  // Writes are kept by cell and not in Log, so a second write to a cell replaces the first and the
  // order of writes is not seen. The text is copied, so it need not outlive the call.
  void WriteEliminatedMatrixCell(int column, int row, std::string_view text) override {
    Eliminated[{column, row}] = text;
  }
  void WriteEliminatedRightSideCell(int row, std::string_view text) override {
    EliminatedRightSide[row] = text;
  }
  void WriteSolutionCell(int row, std::string_view text) override { Solution[row] = text; }
  void WriteDeterminant(std::string_view text) override { Determinant = text; }
  void AnnounceStop() override { ++Stops; }

  std::vector<std::string> Log;
  std::map<std::pair<int, int>, std::string> Eliminated;
  std::map<int, std::string> EliminatedRightSide;
  std::map<int, std::string> Solution;
  // A marker no run writes, which tells an untouched box from one that was given an empty text.
  std::string Determinant = "(unwritten)";
  int Stops = 0;

 private:
  TSystemTexts rows_;
};

const TDecimalSeparator kFullStop;

TEST(RunSolveTest, ExampleCompletesAndWritesEveryStage) {
  // Both variants must give the same texts for a system that has a solution.
  for (TSolverVariant variant : {svKivoPro, svTernova}) {
    TLinearSystem system;
    TRecordingView view(kExampleSystem);
    TSolveResult result;
    RunSolve(system, variant, kFullStop, view, result);
    EXPECT_EQ(result.Stage, ssDone);
    EXPECT_EQ(result.Outcome, soCompleted);
    EXPECT_EQ(view.Stops, 0);
    // Solved from the bottom: 15 / 5 = 3, -10 / -5 = 2, (30 - 10 * 2 - 5 * 3) / 5 = -1, (10 + 1 -
    // 3 * 2 - 2 * 3) / -1 = 1. The pivots multiply to (-1) * 5 * (-5) * 5 = 125. Cells below the
    // diagonal are written as well, as "0".
    const char* expected[4][5] = {{"-1", "1", "3", "2", "10"},
                                  {"0", "5", "10", "5", "30"},
                                  {"0", "0", "-5", "0", "-10"},
                                  {"0", "0", "0", "5", "15"}};
    for (int row = 0; row < 4; ++row) {
      // The extra parentheses in the check keep the comma inside the braces from splitting the
      // macro's argument.
      for (int column = 0; column < 4; ++column)
        EXPECT_EQ((view.Eliminated[{column, row}]), expected[row][column]);
      EXPECT_EQ(view.EliminatedRightSide[row], expected[row][4]);
    }
    // Comparing whole maps also shows that no other row was written.
    EXPECT_EQ(view.Solution, (std::map<int, std::string>{{0, "1"}, {1, "-1"}, {2, "2"}, {3, "3"}}));
    EXPECT_EQ(view.Determinant, "125");
  }
}

// The determinant box shows the determinant of the system as entered: the
// product of the pivots times -1 for each row exchange. Worked by hand: one
// exchange, (-1) x 2 x 2 x 0.5 x (-6) = 12 and (-1) x 5 x 2 x (-0.5) x 2 = 10;
// no exchange in the example, 125; the example's first two equations in the
// other order, -125.
TEST(RunSolveTest, DeterminantCarriesTheSignOfTheExchanges) {
  struct TCase {
    TSystemTexts Rows;
    const char* Determinant;
  };
  // In the first two systems the first equation has no first unknown, so an exchange is needed
  // before elimination can start. The last system swaps two equations on entry, which flips the
  // sign of the determinant by itself.
  const TCase cases[] = {
      {{{{"0", "1", "1", "1", "9"},
         {"0", "2", "1", "0", "7"},
         {"2", "1", "0", "1", "8"},
         {"5", "0", "1", "1", "12"}}},
       "12"},
      {{{{"0", "1", "1", "1", "9"},
         {"0", "2", "1", "0", "7"},
         {"0", "1", "0", "1", "6"},
         {"5", "0", "1", "1", "12"}}},
       "10"},
      {kExampleSystem, "125"},
      {{{kExampleSystem[1], kExampleSystem[0], kExampleSystem[2], kExampleSystem[3]}}, "-125"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Determinant);
    TLinearSystem system;
    TRecordingView view(c.Rows);
    TSolveResult result;
    RunSolve(system, svTernova, kFullStop, view, result);
    EXPECT_EQ(result.Outcome, soCompleted);
    EXPECT_EQ(view.Determinant, c.Determinant);
  }
}

TEST(RunSolveTest, ReadsEquationByEquationCoefficientsThenRightSide) {
  TLinearSystem system;
  TRecordingView view(kExampleSystem);
  TSolveResult result;
  RunSolve(system, svKivoPro, kFullStop, view, result);
  // Four equations of five cells each make 20 reads, with equation r starting at entry 5 * r. The
  // assertion comes first because the entries below are indexed directly.
  ASSERT_EQ(view.Log.size(), 20u);
  EXPECT_EQ(view.Log[0], "read 0,0");
  EXPECT_EQ(view.Log[3], "read 3,0");
  EXPECT_EQ(view.Log[4], "read rhs 0");
  EXPECT_EQ(view.Log[5], "read 0,1");
  EXPECT_EQ(view.Log[19], "read rhs 3");
}

// Every text a run reads and writes is in the separator it is given, and
// only in that one.
TEST(RunSolveTest, ReadsAndWritesWithTheGivenSeparator) {
  const TDecimalSeparator comma = TDecimalSeparator::FromUtf8(",").value();
  // The matrix is diagonal, so elimination changes nothing and the inputs "1,5" and "0,5" must
  // come back as they were entered.
  const TSystemTexts rows = {{{"2", "0", "0", "0", "5"},
                              {"0", "2", "0", "0", "1,5"},
                              {"0", "0", "0,5", "0", "5"},
                              {"0", "0", "0", "2", "5"}}};
  TLinearSystem system;
  TRecordingView view(rows);
  TSolveResult result;
  RunSolve(system, svKivoPro, comma, view, result);
  EXPECT_EQ(result.Stage, ssDone);
  EXPECT_EQ(view.EliminatedRightSide[1], "1,5");
  EXPECT_EQ((view.Eliminated[{2, 2}]), "0,5");
  // 5 / 2, 1.5 / 2, 5 / 0.5, 5 / 2; the determinant 2 * 2 * 0.5 * 2.
  EXPECT_EQ(view.Solution,
            (std::map<int, std::string>{{0, "2,5"}, {1, "0,75"}, {2, "10"}, {3, "2,5"}}));
  EXPECT_EQ(view.Determinant, "4");

  // A fresh view, so that its Log counts the reads of the second run alone.
  TRecordingView fullStop(rows);
  EXPECT_THROW(RunSolve(system, svKivoPro, kFullStop, fullStop, result), EConvertError);
  EXPECT_EQ(fullStop.Log.size(), 10u);  // stopped at "1,5", the tenth cell read
}

TEST(RunSolveTest, BadCellEndsTheReadingThereWithTheFirstInReadingOrder) {
  TLinearSystem system;
  // A marker in a cell the run must not reach. Matrix counts from 1 and takes the equation first,
  // so this is the first coefficient of equation 2.
  system.Matrix(2, 1) = 77;
  // The right side of equation 1, "x", is read before equation 2's "y".
  TRecordingView view(testing::kBadRightSideFirst);
  // Starts at the final stage, so that ssInput below can only come from the run itself, which must
  // set it before it throws.
  TSolveResult result{.Stage = ssDone};
  try {
    RunSolve(system, svKivoPro, kFullStop, view, result);
    FAIL();
  } catch (const EConvertError& error) {
    EXPECT_EQ(ErrorBoxText(error.Message()), "'x' is not a valid floating point value.");
  }
  EXPECT_EQ(result.Stage, ssInput);
  // The four coefficients of the first equation and its right side; nothing is read after the bad
  // cell.
  EXPECT_EQ(view.Log.size(), 5u);
  EXPECT_EQ(system.Matrix(1, 1), -1);  // read before the bad cell
  EXPECT_EQ(system.Matrix(2, 1), 77);  // left as it was
  EXPECT_TRUE(view.Eliminated.empty());
  EXPECT_EQ(view.Determinant, "(unwritten)");
}

TEST(RunSolveTest, WhereEachKindOfRunEnds) {
  struct TCase {
    const char* Name;
    TSystemTexts Rows;
    TSolverVariant Variant;
    TSolveStage Stage;
    bool Stopped = false;     // soStopped, announced in Ternova only
    bool Overflow = false;    // EOverflow
    bool Eliminated = false;  // eliminated system written
    bool Solved = false;      // solution written
  };
  // Two systems run under both variants. Without a pivot both stop in elimination, and just the
  // announcement differs. With a tiny last pivot Ternova stops, while Kivo_Pro goes on dividing
  // and overflows. The eliminated system appears only once elimination has finished, so the runs
  // that end there write none of it.
  const TCase cases[] = {
      {.Name = "overflow at input",
       .Rows = testing::kOverflowAtInput,
       .Variant = svKivoPro,
       .Stage = ssInput,
       .Overflow = true},
      {.Name = "no pivot, Kivo_Pro",
       .Rows = testing::kNoPivotInColumnTwo,
       .Variant = svKivoPro,
       .Stage = ssElimination,
       .Stopped = true},
      {.Name = "no pivot, Ternova",
       .Rows = testing::kNoPivotInColumnTwo,
       .Variant = svTernova,
       .Stage = ssElimination,
       .Stopped = true},
      {.Name = "overflow in elimination",
       .Rows = testing::kOverflowInElimination,
       .Variant = svTernova,
       .Stage = ssElimination,
       .Overflow = true},
      {.Name = "zero last pivot",
       .Rows = testing::kZeroLastPivot,
       .Variant = svKivoPro,
       .Stage = ssBackSubstitution,
       .Stopped = true,
       .Eliminated = true},
      {.Name = "tiny last pivot, Ternova",
       .Rows = testing::kTinyLastPivot,
       .Variant = svTernova,
       .Stage = ssBackSubstitution,
       .Stopped = true,
       .Eliminated = true},
      {.Name = "tiny last pivot, Kivo_Pro",
       .Rows = testing::kTinyLastPivot,
       .Variant = svKivoPro,
       .Stage = ssBackSubstitution,
       .Overflow = true,
       .Eliminated = true},
      {.Name = "overflow in determinant",
       .Rows = testing::kOverflowInDeterminant,
       .Variant = svKivoPro,
       .Stage = ssDeterminant,
       .Overflow = true,
       .Eliminated = true,
       .Solved = true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TLinearSystem system;
    TRecordingView view(c.Rows);
    TSolveResult result{.Stage = ssDone};
    // After an exception only the stage is checked below, not the outcome.
    if (c.Overflow) {
      EXPECT_THROW(RunSolve(system, c.Variant, kFullStop, view, result), EOverflow);
    } else {
      RunSolve(system, c.Variant, kFullStop, view, result);
      EXPECT_EQ(result.Outcome, c.Stopped ? soStopped : soCompleted);
    }
    EXPECT_EQ(result.Stage, c.Stage);
    EXPECT_EQ(view.Stops, c.Stopped && c.Variant == svTernova ? 1 : 0);
    // All 16 coefficients or none, and likewise all four unknowns or none: a run that fails midway
    // leaves no partly written table.
    EXPECT_EQ(view.Eliminated.size(), c.Eliminated ? 16u : 0u);
    EXPECT_EQ(view.Solution.size(), c.Solved ? 4u : 0u);
    // No run here gets as far as writing the determinant, not even the last one, whose solution is
    // already out when the product overflows.
    EXPECT_EQ(view.Determinant, "(unwritten)");
  }
}

// The last character decides: a full stop is added if its code is above that of "." (46). So "/"
// gets one, while "-" (45), "," (44), ")" (41) and a space (32) do not, nor does "." itself. The
// letter U+0159 ends in the byte 99 hex, which is negative as a signed char and would fall on the
// wrong side if compared that way. An empty text has no last character and stays empty.
TEST(ErrorBoxTextTest, AddsAFullStopAfterCharactersBeyondIt) {
  EXPECT_EQ(ErrorBoxText("Floating point overflow"), "Floating point overflow.");
  EXPECT_EQ(ErrorBoxText("'' is not a valid floating point value"),
            "'' is not a valid floating point value.");
  EXPECT_EQ(ErrorBoxText("ends 7"), "ends 7.");
  EXPECT_EQ(ErrorBoxText("ends/"), "ends/.");  // "/" is 47
  EXPECT_EQ(ErrorBoxText("Tak \u0159"), "Tak \u0159.");
  for (const char* unchanged : {"", "done.", "a,", "(x)", "trailing ", "dash-"})
    EXPECT_EQ(ErrorBoxText(unchanged), unchanged);
}

}  // namespace
}  // namespace gauss
