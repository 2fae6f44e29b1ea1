/*
 * Runs the solver on one system, keeps the extras the options ask for, and renders the result as a
 * text block or a single JSON line. Both writers take the same path: RunStudy fills a
 * TStudyReport, the caller adds the system's number, one of the two append functions renders it,
 * and Failed turns it into the return value. The optional parts of the report drive the output, so
 * the renderers never look at the options themselves. Text puts the steps before the window's
 * results and the exact reference after them, while JSON puts both between the common members and
 * the input.
 */
#include "study/protocol_report.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <utility>

#include "batch/json_writer.h"
#include "batch/report.h"
#include "batch/visible_text.h"

namespace gauss::batch {

namespace {

// Four rows of four coefficients and a right side, each column right-aligned.
void AppendMatrix(std::string& out, const std::array<std::array<std::string, 4>, 4>& matrix,
                  const std::array<std::string, 4>& rightSide) {
  // Four coefficient columns, and a fifth width for the right side. The widest cell of a column
  // has to be known before the first row is written, hence two passes. VisibleLength is used
  // because a byte count would misalign cells that contain multi-byte characters.
  std::array<std::size_t, 5> widths{};
  for (std::size_t row = 0; row < 4; ++row) {
    for (std::size_t column = 0; column < 4; ++column)
      widths[column] = std::max(widths[column], VisibleLength(matrix[row][column]));
    widths[4] = std::max(widths[4], VisibleLength(rightSide[row]));
  }
  for (std::size_t row = 0; row < 4; ++row) {
    out += kIndent;
    for (std::size_t column = 0; column < 4; ++column) {
      if (column > 0) out += "  ";
      AppendPadded(out, matrix[row][column], widths[column]);
    }
    out += " | ";
    AppendPadded(out, rightSide[row], widths[4]);
    out += '\n';
  }
}

// Columns and rows in a step count from 1, which leaves 0 free to mean "none" in PivotRow and
// ExchangedWith. PivotRow has to be tested first: without a pivot there is no row to name. With no
// exchange the pivot is in the column's own row, so the column number is printed as the row.
void AppendSteps(std::string& out, const TSolverSteps& steps) {
  for (const TColumnStep& step : steps.Columns) {
    out += "Krok ";
    AppendNumber(out, step.Column);
    out += ": sloupec ";
    AppendNumber(out, step.Column);
    if (step.PivotRow == 0) {
      out += ", žádný použitelný pivot: výpočet se zastavil\n";
    } else if (step.ExchangedWith != 0) {
      out += ", výměna řádků ";
      AppendNumber(out, step.Column);
      out += " a ";
      AppendNumber(out, step.ExchangedWith);
      out += '\n';
    } else {
      out += ", pivot v řádku ";
      AppendNumber(out, step.Column);
      out += '\n';
    }
    for (std::size_t i = 0; i < step.Multipliers.size(); ++i) {
      out += kIndent;
      out += "násobitel řádku ";
      // Multipliers start with the row just below the pivot: in step 2, index 0 belongs to row 3
      // and index 1 to row 4.
      AppendNumber(out, step.Column + 1 + static_cast<long long>(i));
      out += ": ";
      AppendVisible(out, step.Multipliers[i]);
      out += '\n';
    }
    AppendMatrix(out, step.Matrix, step.RightSide);
  }
  if (!steps.BackSubstitution.empty()) {
    out += "Zpětný chod\n";
    for (std::size_t i = 0; i < steps.BackSubstitution.size(); ++i) {
      out += kIndent;
      out += 'x';
      // Back substitution finds the last unknown first, so index 0 is labelled x4 and index 3 is
      // labelled x1.
      AppendNumber(out, 4 - static_cast<long long>(i));
      out += " = ";
      AppendVisible(out, steps.BackSubstitution[i]);
      out += '\n';
    }
  }
}

void AppendExact(std::string& out, const TExactReport& exact) {
  out += "Přesné řešení\n";
  out += kIndent;
  // A refusal replaces the whole section: its text takes the indent already written, and the
  // return keeps the other fields from being shown.
  if (exact.Refusal) {
    AppendVisible(out, *exact.Refusal);
    out += '\n';
    return;
  }
  // The names are gathered before anything is written, because the wording of the line depends on
  // whether there are any. Index 4 of a row is the right side: row 1, cell 2 gives "rovnice 2 u
  // x3", and row 1, cell 4 gives "rovnice 2 pravá strana".
  std::string inexact;
  for (std::size_t row = 0; row < 4; ++row) {
    for (std::size_t cell = 0; cell < 5; ++cell) {
      if (exact.InputExact[row][cell]) continue;
      if (!inexact.empty()) inexact += ", ";
      inexact += "rovnice " + std::to_string(row + 1) +
                 (cell < 4 ? " u x" + std::to_string(cell + 1) : std::string(" pravá strana"));
    }
  }
  out += inexact.empty() ? "zadaná čísla uložena přesně\n"
                         : "zadaná čísla uložena nepřesně: " + inexact + "\n";
  out += kIndent;
  out += "hodnost ";
  AppendNumber(out, exact.Rank);
  out += exact.Regular ? ", matice regulární\n" : ", matice singulární\n";
  out += kIndent;
  out += "determinant matice soustavy: ";
  AppendVisible(out, exact.Determinant);
  if (exact.DeterminantDigits) {
    out += " (platné číslice: ";
    AppendNumber(out, *exact.DeterminantDigits);
    out += ')';
  }
  out += '\n';
  if (exact.Solution) {
    for (std::size_t i = 0; i < 4; ++i) {
      out += kIndent;
      out += 'x';
      AppendNumber(out, static_cast<long long>(i) + 1);
      out += " = ";
      AppendVisible(out, (*exact.Solution)[i]);
      // One count per unknown, at the same index as the solution; without the counts the values
      // stand alone.
      if (exact.SolutionDigits) {
        out += " (platné číslice: ";
        AppendNumber(out, (*exact.SolutionDigits)[i]);
        out += ')';
      }
      out += '\n';
    }
  }
  out += kIndent;
  out += "Číslo podmíněnosti: ";
  AppendVisible(out, exact.ConditionNumber);
  out += '\n';
  if (exact.Diagnosis) {
    out += kIndent;
    AppendVisible(out, *exact.Diagnosis);
    out += '\n';
  }
}

// Appends the text with no quotes or escaping, so the caller must pass something that is already a
// valid JSON value, such as true, null or a number.
void Literal(TJsonWriter& json, std::string_view literal) {
  json.RawValue([literal](std::string& out) { out += literal; });
}

// Takes a vector or a fixed array alike; an empty range still gives an array, so the member is
// present with no elements.
template <typename TTexts>
void WriteStrings(TJsonWriter& json, const TTexts& texts) {
  json.BeginArray();
  for (const auto& text : texts)
    json.String(text);
  json.EndArray();
}

// "steps", "backSubstitution" and "exact", where the run recorded them.
void WriteProtocolMembers(TJsonWriter& json, const TStudyReport& report) {
  if (report.Steps) {
    json.Key("steps");
    json.BeginArray();
    for (const TColumnStep& step : report.Steps->Columns) {
      json.BeginObject();
      json.Key("column");
      json.Integer(step.Column);
      // Absent (no usable pivot, no exchange): left out, as everywhere.
      if (step.PivotRow != 0) {
        json.Key("pivotRow");
        json.Integer(step.PivotRow);
      }
      if (step.ExchangedWith != 0) {
        json.Key("exchangedWith");
        json.Integer(step.ExchangedWith);
      }
      json.Key("multipliers");
      WriteStrings(json, step.Multipliers);
      json.Key("matrix");
      json.BeginArray();
      for (const auto& row : step.Matrix)
        WriteStrings(json, row);
      json.EndArray();
      json.Key("rightSide");
      WriteStrings(json, step.RightSide);
      json.EndObject();
    }
    json.EndArray();
    // Written even when it is empty, unlike in the text report, which then drops the heading too.
    json.Key("backSubstitution");
    WriteStrings(json, report.Steps->BackSubstitution);
  }
  if (report.Exact) {
    const TExactReport& exact = *report.Exact;
    json.Key("exact");
    json.BeginObject();
    if (exact.Refusal) {
      json.Key("refused");
      json.String(*exact.Refusal);
      // The "exact" object has to be closed before this early return, because the caller goes on
      // adding members to the object around it.
      json.EndObject();
      return;
    }
    json.Key("inputExact");
    json.BeginArray();
    for (const auto& row : exact.InputExact) {
      json.BeginArray();
      for (const bool equal : row)
        Literal(json, equal ? "true" : "false");
      json.EndArray();
    }
    json.EndArray();
    json.Key("rank");
    json.Integer(exact.Rank);
    json.Key("regular");
    Literal(json, exact.Regular ? "true" : "false");
    json.Key("determinant");
    json.String(exact.Determinant);
    if (exact.Solution) {
      json.Key("solution");
      WriteStrings(json, *exact.Solution);
    }
    if (exact.SolutionDigits) {
      json.Key("solutionDigits");
      json.BeginArray();
      for (const int digits : *exact.SolutionDigits)
        json.Integer(digits);
      json.EndArray();
    }
    if (exact.DeterminantDigits) {
      json.Key("determinantDigits");
      json.Integer(*exact.DeterminantDigits);
    }
    json.Key("conditionNumber");
    json.String(exact.ConditionNumber);
    // For a program: the same 3 digits as a JSON number, or null (the one
    // null of the records) with conditionInfinite for a singular matrix; left
    // out beyond the range of a double, where the text alone holds it.
    if (exact.ConditionInfinite) {
      json.Key("conditionValue");
      Literal(json, "null");
    } else if (exact.ConditionValue) {
      json.Key("conditionValue");
      Literal(json, *exact.ConditionValue);
    }
    json.Key("conditionInfinite");
    Literal(json, exact.ConditionInfinite ? "true" : "false");
    if (exact.Diagnosis) {
      json.Key("diagnosis");
      json.String(*exact.Diagnosis);
    }
    json.EndObject();
  }
}

}  // namespace

TStudyReport RunStudy(const TSystemCells& cells, TSolverVariant variant,
                      const TDecimalSeparator& separator, const TProtocolOptions& options) {
  TStudyReport report;
  // The steps are recorded for the exact reference's diagnosis of a stop too.
  TSolverSteps steps;
  // An empty recorder becomes a null pointer for RunSystem below. It is declared after steps,
  // which it is given to fill, so it is destroyed first.
  std::optional<TStepRecorder> recorder;
  if (options.Steps || options.Exact) recorder.emplace(steps, separator, options.Steps);
  // The cast assigns only the base part, leaving the study's own optionals empty until they are
  // filled below.
  static_cast<TSystemReport&>(report) =
      RunSystem(cells, variant, separator, recorder ? &*recorder : nullptr);
  // Has to come before the early return, so that a system whose input failed still shows what was
  // typed.
  if (options.Input) report.Input = cells;
  if (report.Stage == TSolveStage::ssInput) return report;

  if (options.Exact) {
    TShownResult shown;
    shown.Stage = report.Stage;
    // Only roStopped counts as a stop here; any other outcome that got past input is passed on as
    // completed.
    shown.Outcome = report.Outcome == TRunOutcome::roStopped ? TStepOutcome::soStopped
                                                             : TStepOutcome::soCompleted;
    if (report.Solution) {
      shown.Solution.emplace();
      for (std::size_t i = 0; i < 4; ++i)
        (*shown.Solution)[i] = (*report.Solution)[i].View();
    }
    if (report.Determinant) shown.Determinant = report.Determinant->View();
    shown.Steps = &steps;
    report.Exact = MakeExactReport(cells, separator, variant, shown);
  }
  // The move must come after MakeExactReport, which receives a pointer to steps. When only the
  // exact reference was asked for, the steps are dropped here and the report doesn't show them.
  if (options.Steps) report.Steps = std::move(steps);
  return report;
}

// A run that merely stopped for want of a pivot is no failure. Exact is tested before Refusal is
// read, since it is empty when not asked for or when input failed.
bool Failed(const TStudyReport& report) noexcept {
  return report.Outcome == TRunOutcome::roError || (report.Exact && report.Exact->Refusal);
}

void AppendJsonReport(std::string& out, const TStudyReport& report, std::string_view input,
                      long line) {
  TJsonWriter json(out);
  json.BeginObject();
  WriteJsonMembers(json, report);
  WriteProtocolMembers(json, report);
  WriteJsonInput(json, input, line);
  json.EndObject();
  out += '\n';
}

void AppendTextReport(std::string& out, const TStudyReport& report, std::string_view input,
                      long line) {
  AppendTextHeader(out, report, input, line);
  if (report.Steps) AppendSteps(out, *report.Steps);
  AppendTextResults(out, report);
  if (report.Exact) AppendExact(out, *report.Exact);
  // Written last, whichever optional parts came before, so that a blank line separates this system
  // from the next.
  out += '\n';
}

bool TProtocolTextWriter::AppendSystem(std::string& out, const TSystemCells& cells,
                                       long long number, std::string_view input, long line,
                                       const TDecimalSeparator& separator) const {
  TStudyReport report = RunStudy(cells, variant_, separator, options_);
  // RunStudy is not given the number, so it has to be set between the run and the report that
  // prints it.
  report.Number = number;
  AppendTextReport(out, report, input, line);
  return Failed(report);
}

// Differs from the text writer only in the report it appends, so both formats judge a failure
// alike.
bool TProtocolJsonWriter::AppendSystem(std::string& out, const TSystemCells& cells,
                                       long long number, std::string_view input, long line,
                                       const TDecimalSeparator& separator) const {
  TStudyReport report = RunStudy(cells, variant_, separator, options_);
  report.Number = number;
  AppendJsonReport(out, report, input, line);
  return Failed(report);
}

}  // namespace gauss::batch
