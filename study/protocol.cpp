/*
 * Records a solver run step by step and then judges what it showed against exact arithmetic.
 * During the run a pivot search opens a column, the multipliers join it, and the end of the column
 * files it in the steps; back substitution adds its values last. MakeExactReport then reads the
 * typed cells again as rationals, analyses them and compares the shown texts with the result. It
 * explains a stop from the recorded steps, so the run has to be over before it is called.
 */
#include "study/protocol.h"

#include <cmath>
#include <limits>
#include <utility>

#include "core/number_text.h"
#include "study/exact_number.h"

namespace gauss::batch {

namespace {

// The solver counts rows and columns from 1, the arrays from 0. An i of 0 would wrap around to a
// huge index.
std::size_t Index(int i) {
  return static_cast<std::size_t>(i - 1);
}

// The reasons a regular matrix can still stop the solver, and the singular
// matrix that must stop it, in plain Czech.
std::string Diagnosis(const TExactAnalysis& analysis, TSolverVariant variant,
                      const TShownResult& shown) {
  if (!analysis.Regular()) {
    return "Zadaná matice soustavy je přesně singulární (hodnost " + std::to_string(analysis.Rank) +
           "), soustava nemá jediné řešení: zastavení výpočtu je oprávněné.";
  }
  const std::string regular = "Zadaná matice soustavy je regulární (hodnost 4), ";
  // The stopped column is the last one recorded. The test for an empty list guards back(), which
  // is undefined without elements.
  if (shown.Stage == TSolveStage::ssElimination && shown.Steps != nullptr &&
      !shown.Steps->Columns.empty()) {
    const TColumnStep& stop = shown.Steps->Columns.back();
    const std::string column = std::to_string(stop.Column);
    // In exact arithmetic a regular matrix keeps a non-zero entry here, so a column of zeros is
    // blamed on rounding and a non-zero one on the threshold.
    if (stop.StopHadNonZeroEntry) {
      return regular + "výpočet zastavil jen práh 1E-8: ve sloupci " + column +
             " nemá žádný prvek na diagonále ani pod ní velikost aspoň 1E-8.";
    }
    return regular + "výpočet zastavilo jen zaokrouhlování: ve sloupci " + column +
           " vyšly všechny prvky na diagonále a pod ní nulové.";
  }
  // The last pivot failed its test in BackSubstitute.
  const bool zero = shown.Steps != nullptr && shown.Steps->LastPivotZero;
  // Only svTernova gets the threshold text, and only when the last pivot was not recorded as zero;
  // missing steps count as not zero.
  if (!zero && variant == TSolverVariant::svTernova) {
    return regular + "výpočet zastavil jen práh 1E-8: poslední pivot má velikost menší než 1E-8.";
  }
  return regular + "výpočet zastavilo jen zaokrouhlování: poslední pivot vyšel nulový.";
}

}  // namespace

void TStepRecorder::PivotSearched(int column, int pivotRow) noexcept {
  current_ = TColumnStep{};
  current_.Column = column;
  current_.PivotRow = pivotRow;
  // In column 1 a pivot from row 3 gives 3 and a pivot from row 1 gives 0. A stop gives 0 as well,
  // since pivotRow is then 0 itself.
  current_.ExchangedWith = pivotRow != column ? pivotRow : 0;
}

// The row is not kept: a multiplier's place in the list stands for it, so the calls have to come
// in row order from k + 1.
void TStepRecorder::MultiplierStored(int, int, double multiplier) {
  if (texts_) current_.Multipliers.push_back(FormatNumber(multiplier, separator_));
}

void TStepRecorder::ColumnDone(int column, const TLinearSystem& system) {
  // Column 3 is the last one eliminated, so Matrix(4, 4) has its final value here. The double
  // itself is tested, not its text.
  if (column == 3) steps_.LastPivotZero = system.Matrix(4, 4) == 0;
  for (int i = 1; i <= 4 && texts_; ++i) {
    for (int j = 1; j <= 4; ++j)
      current_.Matrix[Index(i)][Index(j)] = FormatNumber(system.Matrix(i, j), separator_);
    current_.RightSide[Index(i)] = FormatNumber(system.RightSide[i], separator_);
  }
  // The entries are tested as doubles, and also when texts_ is false, because Diagnosis needs the
  // answer either way.
  if (current_.PivotRow == 0) {
    for (int i = column; i <= 4; ++i)
      current_.StopHadNonZeroEntry = current_.StopHadNonZeroEntry || system.Matrix(i, column) != 0;
  }
  steps_.Columns.push_back(std::move(current_));
  // A moved-from step has unspecified contents, so it is reset before anything else is recorded.
  current_ = TColumnStep{};
}

void TStepRecorder::SolutionStored(int, double value) {
  if (texts_) steps_.BackSubstitution.push_back(FormatNumber(value, separator_));
}

TExactReport MakeExactReport(const TSystemCells& cells, const TDecimalSeparator& separator,
                             TSolverVariant variant, const TShownResult& shown) {
  TExactReport report;
  // Kept from system to system on each thread, so that their storage is reused.
  thread_local TExactSystem system;
  thread_local TExactAnalysis analysis;
  thread_local mpq_class stored, shownValue;
  for (std::size_t i = 0; i < 4; ++i) {
    for (std::size_t j = 0; j < 5; ++j) {
      mpq_class& value = j < 4 ? system.Matrix[i][j] : system.RightSide[i];
      // The cells got through ParseNumber, so the grammar holds.
      if (ReadExactNumber(cells[i][j], separator, value) == TExactReading::erTooLong) {
        // Earlier cells may already have set InputExact, so the whole report is reset to keep the
        // promise that only Refusal is filled.
        report = TExactReport{};
        report.Refusal =
            "přesný výpočet vynechán: číslo v rovnici " + std::to_string(i + 1) +
            (j < 4 ? " u x" + std::to_string(j + 1) : std::string(" na pravé straně")) +
            " má v zápisu bez exponentu více než " + std::to_string(kLargestExactDigits) +
            " číslic";
        return report;
      }
      double storedDouble;
      StoreDouble(storedDouble, ParseNumber(cells[i][j], separator));
      // mpq_set_d converts without rounding, so the comparison is exact: a typed 0.5 equals its
      // double, a typed 0.1 does not.
      mpq_set_d(stored.get_mpq_t(), storedDouble);
      report.InputExact[i][j] = stored == value;
    }
  }

  AnalyseExactly(system, analysis);
  report.Rank = analysis.Rank;
  report.Regular = analysis.Regular();
  report.Determinant = ExactText(analysis.Determinant, separator);
  report.ConditionNumber = ConditionNumberText(analysis, separator);
  report.ConditionInfinite = !analysis.ConditionNumber;
  if (analysis.ConditionNumber) {
    std::string value = RoundedText(*analysis.ConditionNumber, 3, TDecimalSeparator());
    // The largest double, exactly; a rounded value above it (or beyond what
    // the exact reader reads) is no JSON number that readers agree on.
    const mpq_class largestDouble(std::numeric_limits<double>::max());
    // The rounded text is tested, not the condition number: 1.797E308 fits a double, but its three
    // digits give 1.8E308, which does not.
    mpq_class rounded;
    if (ReadExactNumber(value, TDecimalSeparator(), rounded) == TExactReading::erValue &&
        rounded <= largestDouble)
      report.ConditionValue = std::move(value);
  }
  if (analysis.Solution) {
    std::array<std::string, 4>& texts = report.Solution.emplace();
    for (std::size_t i = 0; i < 4; ++i)
      texts[i] = ExactText((*analysis.Solution)[i], separator);
    if (shown.Solution) {
      std::array<int, 4>& digits = report.SolutionDigits.emplace();
      for (std::size_t i = 0; i < 4; ++i) {
        // The shown text is judged, not the stored double, so digits lost in formatting count as
        // error too.
        ReadExactNumber((*shown.Solution)[i], separator, shownValue);
        digits[i] = CorrectDigits(shownValue, (*analysis.Solution)[i]);
      }
    }
  }
  // This runs for a singular matrix too: the exact value is then 0, and CorrectDigits gives 15 for
  // a shown 0 and 0 for anything else.
  if (shown.Determinant) {
    ReadExactNumber(*shown.Determinant, separator, shownValue);
    report.DeterminantDigits = CorrectDigits(shownValue, analysis.Determinant);
  }
  // A run that ended in an error gets no diagnosis, nor does one completed on a regular matrix.
  if (shown.Outcome == TStepOutcome::soStopped) {
    report.Diagnosis = Diagnosis(analysis, variant, shown);
  } else if (shown.Outcome == TStepOutcome::soCompleted && !analysis.Regular()) {
    // Rounding left every pivot usable although the matrix is singular: what
    // the run shows has no meaning, and nothing else would say so.
    report.Diagnosis = "Zadaná matice soustavy je přesně singulární (hodnost " +
                       std::to_string(analysis.Rank) +
                       "), soustava nemá jediné řešení: výpočet doběhl jen proto, že "
                       "zaokrouhlování nechalo pivoty nenulové. Zobrazené řešení a determinant "
                       "jsou artefakty zaokrouhlování a nemají význam.";
  }
  return report;
}

}  // namespace gauss::batch
