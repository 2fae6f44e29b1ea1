// The steps that Eliminate and BackSubstitute report to an observer, injected
// into a whole run through the view, checked against the worked examples of
// the elimination: their pivots, exchanges, multipliers and intermediate
// systems as the examples state them, and against the solver's own results.
#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "core/number_text.h"
#include "core/solve_run.h"
#include "system_builder.h"
#include "test_random.h"

namespace gauss {
namespace {

using testing::RowsOf;
using testing::TRow;
using enum TSolverVariant;
using enum TSolveStage;
using enum TStepOutcome;

// The view formats its cells with this separator and RunSolve gets the same one, so the texts are
// read back under the convention they were written in.
const TDecimalSeparator kPoint;

// One column of the elimination as the observer sees it: PivotSearched opens the record,
// MultiplierStored appends to it and ColumnDone fills After. A stop leaves Multipliers empty but
// still has its After.
struct TColumnStep {
  int Column = 0;
  int PivotRow = -1;                                // as reported; 0 for a stop
  std::vector<std::pair<int, double>> Multipliers;  // (row, multiplier)
  // Empty until ColumnDone arrives. An empty optional equals no array, so comparing After with an
  // expected system also fails when the event never came.
  std::optional<std::array<TRow, 4>> After;         // ColumnDone's system
};

// Sorts the events into Steps and Solution for checks by value, and logs their labels in Order,
// which alone shows how pivots, multipliers and unknowns follow one another. The last element of
// Steps is the open column, so PivotSearched has to come first for a column.
class TRecordingObserver : public TSolverObserver {
 public:
  void PivotSearched(int column, int pivotRow) override {
    Steps.push_back({column, pivotRow, {}, std::nullopt});
    Order.push_back("pivot " + std::to_string(column));
  }
  // The assertion keeps back() off an empty vector, which would be undefined. As a fatal assertion
  // in a void function it returns from this callback only; the solver's run goes on and the test
  // is marked failed.
  void MultiplierStored(int column, int row, double multiplier) override {
    ASSERT_FALSE(Steps.empty());
    EXPECT_EQ(Steps.back().Column, column);
    Steps.back().Multipliers.emplace_back(row, multiplier);
    Order.push_back("multiplier " + std::to_string(column) + "," + std::to_string(row));
  }
  // RowsOf takes the cells now because the solver goes on changing the same system: in example 1
  // row 3 is 0, 5, 5, 5, 20 after column 1 and 0, 0, -5, 0, -10 at the end.
  void ColumnDone(int column, const TLinearSystem& system) override {
    ASSERT_FALSE(Steps.empty());
    EXPECT_EQ(Steps.back().Column, column);
    Steps.back().After = RowsOf(system);
    Order.push_back("done " + std::to_string(column));
  }
  void SolutionStored(int unknown, double value) override {
    Solution.emplace_back(unknown, value);
    Order.push_back("solution " + std::to_string(unknown));
  }

  std::vector<TColumnStep> Steps;
  std::vector<std::pair<int, double>> Solution;  // (unknown, value) in the order stored
  std::vector<std::string> Order;
};

// A view that hands the run its observer; the cells are the shortest texts
// of the example's doubles, so the run reads exactly those values.
class TObservedView : public TSolveView {
 public:
  explicit TObservedView(const std::array<TRow, 4>& rows) {
    for (std::size_t i = 0; i < 4; ++i)
      for (std::size_t j = 0; j < 5; ++j)
        cells_[i][j] = FormatNumber(rows[i][j], kPoint);
  }
  // The parameters come column first while cells_ is indexed row first, both from 0; swapping them
  // would feed the solver the transposed matrix. The returned text points into cells_, so it stays
  // valid only as long as the view does.
  std::string_view MatrixCell(int column, int row) override { return cells_[row][column]; }
  std::string_view RightSideCell(int row) override { return cells_[row][4]; }
  void WriteEliminatedMatrixCell(int, int, std::string_view) override {}
  void WriteEliminatedRightSideCell(int, std::string_view) override {}
  void WriteSolutionCell(int row, std::string_view text) override { Solution[row] = text; }
  void WriteDeterminant(std::string_view text) override { Determinant = text; }
  void AnnounceStop() override { ++Stops; }
  // The pointer leads to a member of the view, so the view has to outlive the run; the tests keep
  // it on the stack and read Recorder after RunSolve returns.
  TSolverObserver* Observer() override { return &Recorder; }

  TRecordingObserver Recorder;
  std::array<std::string, 4> Solution;
  std::string Determinant;
  int Stops = 0;

 private:
  std::array<std::array<std::string, 5>, 4> cells_;
};

const std::array<TRow, 4> kExample1 = {
    {{-1, 1, 3, 2, 10}, {3, 2, 1, -1, 0}, {2, 3, -1, 1, 0}, {1, -1, 2, 3, 15}}};
const std::array<TRow, 4> kExample2 = {
    {{0, 1, 1, 1, 9}, {0, 2, 1, 0, 7}, {2, 1, 0, 1, 8}, {5, 0, 1, 1, 12}}};
// In exact arithmetic the solution would be 1, 2, 3, 4 (row 1: 3 + 6 + 3 + 8 = 20), but the first
// pivot 3 makes multipliers of 1/3, which no double holds exactly.
const std::array<TRow, 4> kExample4 = {
    {{3, 3, 1, 2, 20}, {1, 1, 2, 1, 13}, {0, 1, 1, 1, 9}, {1, 0, 0, 1, 5}}};

TEST(SolverObserverTest, BuiltInExampleStepByStep) {
  // Both variants must report the same here because the last pivot is 5, well clear of the tiny
  // values on which they differ.
  for (TSolverVariant variant : {svKivoPro, svTernova}) {
    TLinearSystem system;
    TObservedView view(kExample1);
    TSolveResult result;
    RunSolve(system, variant, kPoint, view, result);
    ASSERT_EQ(result.Stage, ssDone);
    const TRecordingObserver& o = view.Recorder;
    // Three records for four columns: below row 4 there is nothing to eliminate, so column 4
    // reports no search. The fatal check also guards the indexing of Steps that follows.
    ASSERT_EQ(o.Steps.size(), 3u);
    // No exchange: each pivot is the entry in place.
    for (int k = 1; k <= 3; ++k)
      EXPECT_EQ(o.Steps[k - 1].PivotRow, k);
    using TMultipliers = std::vector<std::pair<int, double>>;
    EXPECT_EQ(o.Steps[0].Multipliers, (TMultipliers{{2, -3}, {3, -2}, {4, -1}}));
    // Row 4 already has 0 in column 2, yet its multiplier 0 / 5 = 0 is still reported.
    EXPECT_EQ(o.Steps[1].Multipliers, (TMultipliers{{3, 1}, {4, 0}}));
    EXPECT_EQ(o.Steps[2].Multipliers, (TMultipliers{{4, -1}}));
    // After step 1 rows 2 to 4 are row - m x row 1, by hand.
    const std::array<TRow, 4> afterStep1 = {
        {{-1, 1, 3, 2, 10}, {0, 5, 10, 5, 30}, {0, 5, 5, 5, 20}, {0, 0, 5, 5, 25}}};
    EXPECT_EQ(o.Steps[0].After, afterStep1);
    const std::array<TRow, 4> eliminated = {
        {{-1, 1, 3, 2, 10}, {0, 5, 10, 5, 30}, {0, 0, -5, 0, -10}, {0, 0, 0, 5, 15}}};
    EXPECT_EQ(o.Steps[2].After, eliminated);
    // Unknowns arrive from last to first because the earlier ones need the later ones: x4 = 15 / 5
    // = 3, x3 = (-10 - 0) / -5 = 2, x2 = (30 - 20 - 15) / 5 = -1, x1 = (10 - 11) / -1 = 1.
    EXPECT_EQ(o.Solution, (std::vector<std::pair<int, double>>{{4, 3}, {3, 2}, {2, -1}, {1, 1}}));
    EXPECT_EQ(view.Determinant, "125");
    // Every column's events come in the solver's order.
    EXPECT_EQ(o.Order, (std::vector<std::string>{
                           "pivot 1", "multiplier 1,2", "multiplier 1,3", "multiplier 1,4",
                           "done 1", "pivot 2", "multiplier 2,3", "multiplier 2,4", "done 2",
                           "pivot 3", "multiplier 3,4", "done 3", "solution 4", "solution 3",
                           "solution 2", "solution 1"}));
  }
}

TEST(SolverObserverTest, ExchangeWithTheFirstUsableRow) {
  TLinearSystem system;
  TObservedView view(kExample2);
  TSolveResult result;
  RunSolve(system, svKivoPro, kPoint, view, result);
  ASSERT_EQ(result.Stage, ssDone);
  const TRecordingObserver& o = view.Recorder;
  ASSERT_EQ(o.Steps.size(), 3u);
  // Row 3 (2) is taken, not row 4 (5); steps 2 and 3 need no exchange.
  EXPECT_EQ(o.Steps[0].PivotRow, 3);
  EXPECT_EQ(o.Steps[1].PivotRow, 2);
  EXPECT_EQ(o.Steps[2].PivotRow, 3);
  using TMultipliers = std::vector<std::pair<int, double>>;
  // The multipliers belong to the rows after the exchange: row 3 now holds the old row 1 with 0 in
  // column 1, and row 4 gives 5 / 2 = 2.5.
  EXPECT_EQ(o.Steps[0].Multipliers, (TMultipliers{{2, 0}, {3, 0}, {4, 2.5}}));
  EXPECT_EQ(o.Steps[1].Multipliers, (TMultipliers{{3, 0.5}, {4, -1.25}}));
  // After step 2 row 3 has 1 - 0.5 x 1 = 0.5 in column 3 and row 4 has 1 + 1.25 x 1 = 2.25, so the
  // last multiplier is 2.25 / 0.5 = 4.5.
  EXPECT_EQ(o.Steps[2].Multipliers, (TMultipliers{{4, 4.5}}));
  // Rows 1 and 3 exchanged, then row 4 = (5, 0, 1, 1; 12) - 2.5 x (2, 1, 0, 1; 8).
  const std::array<TRow, 4> afterStep1 = {
      {{2, 1, 0, 1, 8}, {0, 2, 1, 0, 7}, {0, 1, 1, 1, 9}, {0, -2.5, 1, -1.5, -8}}};
  EXPECT_EQ(o.Steps[0].After, afterStep1);
  const std::array<TRow, 4> eliminated = {
      {{2, 1, 0, 1, 8}, {0, 2, 1, 0, 7}, {0, 0, 0.5, 1, 5.5}, {0, 0, 0, -6, -24}}};
  EXPECT_EQ(o.Steps[2].After, eliminated);
  EXPECT_EQ(o.Solution, (std::vector<std::pair<int, double>>{{4, 4}, {3, 3}, {2, 2}, {1, 1}}));
  EXPECT_EQ(view.Determinant, "12");
}

TEST(SolverObserverTest, ExampleFourShowsTheResidueAndThePartialExchange) {
  TLinearSystem system;
  TObservedView view(kExample4);
  TSolveResult result;
  RunSolve(system, svTernova, kPoint, view, result);
  ASSERT_EQ(result.Stage, ssDone);
  const TRecordingObserver& o = view.Recorder;
  ASSERT_EQ(o.Steps.size(), 3u);
  const double third = 1.0 / 3.0;  // the double nearest 1/3
  // 3 times the double nearest 1/3 is exactly 1 - 2^-54, so 1 minus that product is 2^-54,
  // provided the product is not rounded to a double first.
  const double residue = std::ldexp(1.0, -54);
  EXPECT_EQ(o.Steps[0].PivotRow, 1);
  using TMultipliers = std::vector<std::pair<int, double>>;
  EXPECT_EQ(o.Steps[0].Multipliers, (TMultipliers{{2, third}, {3, 0}, {4, third}}));
  ASSERT_TRUE(o.Steps[0].After);
  const std::array<TRow, 4>& afterStep1 = *o.Steps[0].After;
  // 1 - m x 3 leaves 2^-54 in row 2, columns 1 and 2, and in row 4, column 1.
  EXPECT_EQ(afterStep1[1][0], residue);
  EXPECT_EQ(afterStep1[1][1], residue);
  EXPECT_EQ(afterStep1[3][0], residue);
  EXPECT_EQ(afterStep1[2], (TRow{0, 1, 1, 1, 9}));
  // Matrix(2, 2) = 2^-54 is negligible: rows 2 and 3 are exchanged in step 2,
  // in columns 2 to 4 only, so the residue stays in row 2, column 1.
  EXPECT_EQ(o.Steps[1].PivotRow, 3);
  ASSERT_TRUE(o.Steps[1].After);
  EXPECT_EQ((*o.Steps[1].After)[1], (TRow{residue, 1, 1, 1, 9}));
  EXPECT_EQ((*o.Steps[1].After)[2][0], 0.0);
  EXPECT_EQ(o.Steps[1].Multipliers.size(), 2u);
  // After the exchange the 2^-54 stands in row 3, column 2 under a pivot of 1, so it comes back as
  // the multiplier of row 3.
  EXPECT_EQ(o.Steps[1].Multipliers[0], (std::pair<int, double>{3, residue}));
  EXPECT_EQ(o.Steps[2].PivotRow, 3);
  const std::array<TRow, 4> eliminated = {
      {{3, 3, 1, 2, 20},
       {5.551115123125783e-17, 1, 1, 1, 9},
       {0, 0, 1.6666666666666667, 0.3333333333333333, 6.333333333333333},
       {5.551115123125783e-17, 0, 7.426784881525705e-18, 1.2000000000000002, 4.800000000000001}}};
  EXPECT_EQ(o.Steps[2].After, eliminated);
  EXPECT_EQ(o.Solution,
            (std::vector<std::pair<int, double>>{{4, 4}, {3, 2.9999999999999996}, {2, 2}, {1, 1}}));
  // -6.000000000000001 to 15 significant digits, trailing zeros dropped.
  EXPECT_EQ(view.Determinant, "-6");
}

TEST(SolverObserverTest, EachKindOfStop) {
  struct TCase {
    std::string Name;
    std::array<TRow, 4> Input;
    TSolverVariant Variant;
    TSolveStage Stage;
    std::vector<int> PivotRows;  // one per column reached, 0 for the stop
    std::array<TRow, 4> Last;    // the system of the last ColumnDone
    std::size_t SolutionValues;  // how many SolutionStored calls
  };
  // The last two cases share one input and differ only in the variant: with a last pivot of 1e-9
  // Ternova must stop before storing an unknown, while Kivo_Pro divides 1e-9 / 1e-9 = 1 and stores
  // all four. PivotRows ends in 0 only for a stop during elimination; a stop on the last pivot
  // comes after three ordinary columns.
  const TCase cases[] = {
      {.Name = "no pivot in column 2",
       .Input = {{{1, 2, 3, 4, 1}, {2, 4, 1, 1, 2}, {3, 6, 2, 2, 3}, {1, 2, 0, 5, 4}}},
       .Variant = svKivoPro,
       .Stage = ssElimination,
       .PivotRows = {1, 0},
       .Last = {{{1, 2, 3, 4, 1}, {0, 0, -5, -7, 0}, {0, 0, -7, -10, 0}, {0, 0, -3, 1, 3}}},
       .SolutionValues = 0},
      {.Name = "zero last pivot after two exchanges",
       .Input = {{{1, 2, 3, 4, 10}, {2, 4, 6, 8, 20}, {1, 0, 1, 0, 2}, {0, 1, 0, 1, 2}}},
       .Variant = svKivoPro,
       .Stage = ssBackSubstitution,
       .PivotRows = {1, 3, 4},
       .Last = {{{1, 2, 3, 4, 10}, {0, -2, -2, -4, -8}, {0, 0, -1, -1, -2}, {0, 0, 0, 0, 0}}},
       .SolutionValues = 0},
      {.Name = "negligible last pivot, Ternova",
       .Input = {{{1, 0, 0, 0, 1}, {0, 1, 0, 0, 1}, {0, 0, 1, 0, 1}, {0, 0, 0, 1e-9, 1e-9}}},
       .Variant = svTernova,
       .Stage = ssBackSubstitution,
       .PivotRows = {1, 2, 3},
       .Last = {{{1, 0, 0, 0, 1}, {0, 1, 0, 0, 1}, {0, 0, 1, 0, 1}, {0, 0, 0, 1e-9, 1e-9}}},
       .SolutionValues = 0},
      {.Name = "negligible last pivot, Kivo_Pro solves",
       .Input = {{{1, 0, 0, 0, 1}, {0, 1, 0, 0, 1}, {0, 0, 1, 0, 1}, {0, 0, 0, 1e-9, 1e-9}}},
       .Variant = svKivoPro,
       .Stage = ssDone,
       .PivotRows = {1, 2, 3},
       .Last = {{{1, 0, 0, 0, 1}, {0, 1, 0, 0, 1}, {0, 0, 1, 0, 1}, {0, 0, 0, 1e-9, 1e-9}}},
       .SolutionValues = 4},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TLinearSystem system;
    TObservedView view(c.Input);
    TSolveResult result;
    RunSolve(system, c.Variant, kPoint, view, result);
    EXPECT_EQ(result.Stage, c.Stage);
    const TRecordingObserver& o = view.Recorder;
    std::vector<int> pivotRows;
    for (const TColumnStep& step : o.Steps) {
      pivotRows.push_back(step.PivotRow);
      // A stop ends its column with ColumnDone as well, so even the record with pivot row 0 holds
      // a system.
      EXPECT_TRUE(step.After);
      // A stopped column stores no multiplier.
      if (step.PivotRow == 0) {
        EXPECT_TRUE(step.Multipliers.empty());
      }
    }
    EXPECT_EQ(pivotRows, c.PivotRows);
    ASSERT_FALSE(o.Steps.empty());
    EXPECT_EQ(o.Steps.back().After, c.Last);
    EXPECT_EQ(o.Solution.size(), c.SolutionValues);
    // Only a stop in svTernova is announced through AnnounceStop; in svKivoPro a stop shows in
    // result.Stage, and the count stays 0.
    EXPECT_EQ(view.Stops, c.Variant == svTernova && c.Stage != ssDone ? 1 : 0);
  }
}

// On random systems the observed steps end where the solver ends, bit for
// bit, and the observed run leaves the same system as one without observer.
TEST(SolverObserverTest, ObservedRunIsTheSolversOwn) {
  testing::TTestRandom random(11);
  SCOPED_TRACE(random.Replay());
  for (int n = 0; n < 20000; ++n) {
    std::array<TRow, 4> rows{};
    for (TRow& row : rows)
      for (double& value : row) {
        // Zero three times in ten, a small integer three times, a seventh of
        // one four times.
        const std::uint64_t kind = random.Below(10);
        const auto small = [&] { return static_cast<double>(random.Between(-9, 9)); };
        // Sevenths of integers mostly have no exact double, so they bring in rounding, while zeros
        // and small integers bring exchanges, stops and exact cancellation.
        value = kind < 3 ? 0.0 : kind < 6 ? small() : small() / 7.0;
      }
    for (TSolverVariant variant : {svKivoPro, svTernova}) {
      TLinearSystem plain = testing::MakeSystem(rows);
      TLinearSystem observed = plain;
      TRecordingObserver observer;
      const TEliminationResult a = Eliminate(plain);
      const TEliminationResult b = Eliminate(observed, observer);
      ASSERT_EQ(a.Outcome, b.Outcome);
      ASSERT_EQ(a.ExchangeSign, b.ExchangeSign);
      for (int i = 1; i <= 4; ++i) {
        // Bits rather than ==, which would let +0 pass for -0.
        for (int j = 1; j <= 4; ++j)
          ASSERT_EQ(testing::Bits(plain.Matrix(i, j)), testing::Bits(observed.Matrix(i, j)));
        ASSERT_EQ(testing::Bits(plain.RightSide[i]), testing::Bits(observed.RightSide[i]));
      }
      ASSERT_FALSE(observer.Steps.empty());
      // Holds for a stop too, because ColumnDone is reported for the stopped column.
      ASSERT_EQ(observer.Steps.back().After, RowsOf(plain));
      if (a.Outcome == soStopped) continue;
      ASSERT_EQ(observer.Steps.size(), 3u);
      const TStepOutcome x = BackSubstitute(plain, variant);
      const TStepOutcome y = BackSubstitute(observed, variant, observer);
      ASSERT_EQ(x, y);
      // The last pivot is tested before an unknown is stored, so a stop has to leave the record
      // empty.
      if (x == soStopped) {
        ASSERT_TRUE(observer.Solution.empty());
        continue;
      }
      ASSERT_EQ(observer.Solution.size(), 4u);
      for (std::size_t s = 0; s < 4; ++s) {
        const int unknown = observer.Solution[s].first;
        ASSERT_EQ(unknown, 4 - static_cast<int>(s));
        ASSERT_EQ(testing::Bits(observer.Solution[s].second),
                  testing::Bits(plain.Solution[unknown]));
      }
    }
  }
}

}  // namespace
}  // namespace gauss
