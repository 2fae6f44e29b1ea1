/*
 * Builds an HTML page that works each exercise twice, side by side: as the program computes it and
 * in exact fractions. ExerciseSection turns the exercise into cell texts for RunStudy and into
 * rationals, then replays the recorded steps on the rationals with the program's own row
 * exchanges. StepHtml changes that exact matrix and the exchange count as it goes, so the steps
 * must be handled once each and in column order. ResultsHtml then reads the finished triangle for
 * the solution and the determinant.
 */
#include "classroom/answer_key.h"

#include "batch/html_page.h"
#include "classroom/exercise_sheet.h"
#include "study/exact_reference.h"
#include "study/protocol_report.h"

namespace gauss::batch {

namespace {

// After kHtmlPageStart.
constexpr std::string_view kHead = R"(<title>Gaussova eliminační metoda — klíč ke cvičení</title>
<style>
@page { size: A4; margin: 14mm 14mm 16mm;
        @bottom-center { content: "strana " counter(page) " z " counter(pages); font-size: 9pt; } }
body { font-family: "DejaVu Sans", Arial, sans-serif; font-size: 10pt; color: #000;
       background: #fff; margin: 0 auto; max-width: 182mm; }
h1 { font-size: 16pt; margin: 0 0 2mm; }
.intro { margin: 0 0 2mm; font-size: 9pt; }
section.exercise { border-top: 2px solid #555; padding: 1.5mm 0 0; }
section.exercise + section.exercise { break-before: page; page-break-before: always; }
h2 { font-size: 13pt; margin: 0 0 1.5mm; }
h2 .points, h3 .points { font-weight: normal; color: #333; font-size: 10pt; }
h3 { font-size: 10pt; margin: 1.5mm 0 0.5mm; }
.step, .result { break-inside: avoid; page-break-inside: avoid; }
.pair { display: flex; flex-wrap: wrap; gap: 1mm 6mm; align-items: flex-start; }
.label { font-size: 8pt; color: #444; margin: 0; }
table.system { border-collapse: collapse; margin-left: 4mm; font-family: "DejaVu Serif", serif;
               font-size: 10pt; }
table.system td { padding: 0.3mm 0.6mm; text-align: right; white-space: nowrap; }
table.system td.op { text-align: center; min-width: 4mm; }
table.system td.brace { font-size: 24pt; font-weight: 100; vertical-align: middle; }
table.matrix { border-collapse: collapse; }
table.matrix td { border: 1px solid #bbb; padding: 0 1.5mm; text-align: right;
                  font-family: "DejaVu Sans Mono", monospace; font-size: 9pt; white-space: nowrap; }
table.matrix td.rhs { border-left: 3px double #333; }
table.matrix td.pivot { background: #ffe27a; font-weight: bold; }
table.matrix td.multiplier { border: none; color: #0b4f8a; text-align: left; }
table.matrix.program td { font-size: 7pt; color: #333; padding: 0.2mm 1mm; }
.footer { font-size: 8.5pt; color: #444; margin-top: 4mm; }
</style>
</head>
<body>
<h1>Gaussova eliminační metoda — klíč ke cvičení</h1>
<p class="intro">Ke každému příkladu postup, jak ho student píše ručně: rozšířená matice
soustavy po každém kroku eliminace v přesných zlomcích (pivotní řádek a násobitele jako
v programu), vedle něj tentýž krok, jak ho počítá program v desetinných číslech. Nakonec
řešení a determinant matice soustavy oběma způsoby a body za každou část práce.</p>
)";

// Several bytes in UTF-8, so it is a string put in place of the one-byte hyphen, not a character
// assigned over it.
constexpr std::string_view kMinus = "\u2212";

// An exact value as a student writes it, with the typeset minus ("−7/3").
std::string Fraction(const mpq_class& value, const TDecimalSeparator& separator) {
  std::string text = ExactText(value, separator);
  if (!text.empty() && text[0] == '-') text.replace(0, 1, kMinus);
  return text;
}

// Only a leading sign is changed: "-1.5E-10" becomes "−1.5E-10", with the hyphen in the exponent
// kept.
std::string Minus(std::string_view text) {
  std::string out(text);
  if (!out.empty() && out[0] == '-') out.replace(0, 1, kMinus);
  return out;
}

using TExactRows = std::array<std::array<mpq_class, 5>, 4>;

// A matrix table: the cells' texts, the pivot marked, the multipliers of
// the rows below it beside them (empty texts for none).
std::string MatrixTable(const std::array<std::array<std::string, 5>, 4>& cells, int pivotRow,
                        int pivotColumn, const std::array<std::string, 4>& multipliers,
                        bool program) {
  // pivotRow and pivotColumn count from 1 while the cells count from 0, so a pivotRow of 0 matches
  // no row and marks nothing.
  std::string html = program ? "<table class=\"matrix program\">\n" : "<table class=\"matrix\">\n";
  for (int i = 0; i < 4; ++i) {
    html += "<tr>";
    for (int c = 0; c < 5; ++c) {
      std::string classes = c == 4 ? "rhs" : "";
      if (i + 1 == pivotRow && c + 1 == pivotColumn)
        classes += classes.empty() ? "pivot" : " pivot";
      html += classes.empty() ? "<td>" : "<td class=\"" + classes + "\">";
      // Cells and multipliers are escaped here, so callers pass plain text; escaping it beforehand
      // would show the entities on the page.
      html += EscapeHtml(cells[i][c]) + "</td>";
    }
    if (!multipliers[i].empty())
      html += "<td class=\"multiplier\">násobitel " + EscapeHtml(multipliers[i]) + "</td>";
    html += "</tr>\n";
  }
  return html + "</table>\n";
}

std::string StagePoints(long points, const TDecimalSeparator& separator) {
  // A part worth no points shows no bracket at all rather than a zero.
  if (points == 0) return "";
  return " <span class=\"points\">(" + PointsWord(points, separator) + ")</span>";
}

// One exercise: the system, each step both ways, the results.
std::string StepTitle(const TColumnStep& step) {
  // After an exchange the pivot stands in the row numbered like its column, so the title names row
  // k. Column 2 exchanged with row 3 reads "Krok 2: sloupec 2, výměna řádků 2 a 3, pivotní řádek
  // 2".
  const std::string k = std::to_string(step.Column);
  std::string title = "Krok " + k + ": sloupec " + k + ", ";
  if (step.PivotRow == 0) return title + "žádný použitelný pivot: výpočet se zastavil";
  if (step.ExchangedWith != 0)
    return title + "výměna řádků " + k + " a " + std::to_string(step.ExchangedWith) +
           ", pivotní řádek " + k;
  return title + "pivotní řádek " + k + ", bez výměny";
}

// One step of the program's run, and the same step done exactly on exact
// (which it changes; exchanges counts the row exchanges): both tables.
std::string StepHtml(const TColumnStep& step, TExactRows& exact, int& exchanges,
                     const TPointsScheme& scheme, const TDecimalSeparator& separator) {
  const int k = step.Column - 1;
  std::array<std::string, 4> exactMultipliers;
  // Becomes one line such as "řádek 3: 0.5; řádek 4: −2" for column 2, where k is 1 and the first
  // multiplier belongs to row k + 2. It goes into the page directly, so its parts are escaped as
  // they are added.
  std::string programMultipliers;
  // Without a pivot the exact rows stay as the step before left them, and no multipliers are
  // shown.
  if (step.PivotRow != 0) {
    if (step.ExchangedWith != 0) {
      // Has to come before the multipliers, which divide by the entry now on the diagonal.
      // Following the program's exchange, even where a student might choose another row, keeps the
      // two tables comparable row by row.
      std::swap(exact[k], exact[step.ExchangedWith - 1]);
      ++exchanges;
    }
    for (int i = k + 1; i < 4; ++i) {
      // The type must be mpq_class and not auto: gmpxx expressions refer to their operands, and
      // exact[i][k] is set to 0 in the loop below while m is still needed. With pivot row (2, 1)
      // and row (3, 2), m is 3/2 and the second entry becomes 2 - 3/2 = 1/2.
      const mpq_class m = exact[i][k] / exact[k][k];
      exactMultipliers[i] = Fraction(m, separator);
      for (int c = 0; c < 5; ++c)
        exact[i][c] = c == k ? mpq_class(0) : mpq_class(exact[i][c] - m * exact[k][c]);
    }
    // The program's numbers are long: its multipliers go below its table.
    for (std::size_t m = 0; m < step.Multipliers.size() && k + 1 + m < 4; ++m)
      programMultipliers += (programMultipliers.empty() ? "" : "; ") + std::string("řádek ") +
                            std::to_string(k + 2 + m) + ": " +
                            EscapeHtml(Minus(step.Multipliers[m]));
  }
  // Filled only now, after the elimination above, so the hand table shows the matrix as the step
  // leaves it.
  std::array<std::array<std::string, 5>, 4> hand, program;
  for (int i = 0; i < 4; ++i) {
    for (int c = 0; c < 5; ++c)
      hand[i][c] = Fraction(exact[i][c], separator);
    for (int c = 0; c < 4; ++c)
      program[i][c] = Minus(step.Matrix[i][c]);
    program[i][4] = Minus(step.RightSide[i]);
  }
  // The tables show the rows after the exchange, where the pivot is in row Column; PivotRow serves
  // only to tell whether there was one.
  const int pivotRow = step.PivotRow == 0 ? 0 : step.Column;
  std::string html = "<div class=\"step\">\n<h3>" + EscapeHtml(StepTitle(step)) +
                     StagePoints(k < 3 ? scheme.Steps[k] : 0, separator) +
                     "</h3>\n<div class=\"pair\">\n";
  html += "<div><p class=\"label\">Ručně (zlomky)</p>\n" +
          MatrixTable(hand, pivotRow, step.Column, exactMultipliers, false) + "</div>\n";
  // No multipliers are passed to this table; they follow in a line of their own below it.
  html += "<div><p class=\"label\">Program (desetinná čísla)</p>\n" +
          MatrixTable(program, pivotRow, step.Column, {}, true);
  if (!programMultipliers.empty())
    html += "<p class=\"label\">násobitele: " + programMultipliers + "</p>\n";
  return html + "</div>\n</div>\n</div>\n";
}

// The solution by back substitution and the determinant, exactly from the
// triangle (regular: the elimination went through), beside the program's.
std::string ResultsHtml(const TExactRows& exact, bool regular, int exchanges,
                        const TStudyReport& run, const TPointsScheme& scheme,
                        const TDecimalSeparator& separator) {
  std::string html =
      "<div class=\"result\">\n<h3>Řešení" + StagePoints(scheme.Solution, separator) + "</h3>\n";
  // regular promises a nonzero diagonal, which the divisions below depend on.
  if (regular) {
    std::array<mpq_class, 4> x;
    // From the last unknown up, as each needs those after it. Rows (0, 0, 1, 2 | 4) and (0, 0, 0,
    // 2 | 3) give x4 = 3/2 and then x3 = 4 - 2 · 3/2 = 1.
    for (int i = 3; i >= 0; --i) {
      mpq_class sum = exact[i][4];
      for (int c = i + 1; c < 4; ++c)
        sum -= exact[i][c] * x[c];
      x[i] = sum / exact[i][i];
    }
    // One column an unknown: the exact value and the program's beneath it.
    std::string head = "<tr><td></td>", hand = "<tr><td>ručně</td>", shown = "<tr><td>program</td>";
    for (int i = 0; i < 4; ++i) {
      head += "<td><i>x</i><sub>" + std::to_string(i + 1) + "</sub></td>";
      hand += "<td>" + EscapeHtml(Fraction(x[i], separator)) + "</td>";
      // The run may hold no solution although the exact work has one; the program's cell then
      // stays empty and the columns still line up.
      shown +=
          "<td>" + (run.Solution ? EscapeHtml(Minus((*run.Solution)[i].View())) : "") + "</td>";
    }
    html += "<table class=\"matrix\">\n" + head + "</tr>\n" + hand + "</tr>\n" + shown +
            "</tr>\n</table>\n";
  } else {
    html += "<p>Matice soustavy je singulární: soustava nemá jediné řešení.</p>\n";
  }
  // Each exchange of two rows flips the sign of the determinant, so only whether their number is
  // odd matters.
  mpq_class determinant = exchanges % 2 == 0 ? 1 : -1;
  for (int i = 0; i < 4; ++i)
    determinant *= exact[i][i];
  // Without a finished triangle the product of the diagonal is not the determinant, so the value
  // is set to match the singular case reported above.
  if (!regular) determinant = 0;
  html += "<h3>Determinant matice soustavy" + StagePoints(scheme.Determinant, separator) +
          "</h3>\n<p>ručně " + EscapeHtml(Fraction(determinant, separator));
  // At most three steps can exchange rows, so beyond one the count is 2 or 3, and "výměny" is the
  // right Czech form for both.
  if (exchanges > 0)
    html += " (součin diagonály, znaménko " + std::string(exchanges % 2 == 0 ? "+" : kMinus) +
            " za " + std::to_string(exchanges) + (exchanges == 1 ? " výměnu" : " výměny") + ")";
  if (run.Determinant) html += "; program " + EscapeHtml(Minus(run.Determinant->View()));
  return html + "</p>\n</div>\n";
}

// One exercise: the system, each step both ways, the results.
std::string ExerciseSection(const TExercise& exercise, std::size_t number,
                            const TGenerateOptions& options, const TPointsScheme& scheme) {
  const TDecimalSeparator& separator = options.Separator;
  std::string html = "<section class=\"exercise\">\n<h2>Příklad " + std::to_string(number) +
                     StagePoints(TotalPoints(scheme), separator) +
                     "</h2>\n<table class=\"system\">\n";
  // The same exercise in two forms, texts for the program and rationals for the work by hand; both
  // are filled in one loop so that they cannot drift apart.
  TSystemCells cells;
  TExactRows exact;
  for (std::size_t i = 0; i < 4; ++i) {
    html += "<tr>";
    // The brace spans all four rows, so only the first row holds its cell.
    if (i == 0) html += "<td class=\"brace\" rowspan=\"4\">{</td>";
    html += EquationCells(exercise.Matrix[i], exercise.RightSide[i], separator) + "</tr>\n";
    for (std::size_t j = 0; j < 4; ++j) {
      cells[i][j] = std::to_string(exercise.Matrix[i][j]);
      // gmpxx takes a long but not a long long, so the cast suits it whatever integer type the
      // exercise uses.
      exact[i][j] = static_cast<long>(exercise.Matrix[i][j]);
    }
    cells[i][4] = DecimalText(exercise.RightSide[i], separator);
    exact[i][4] = mpq_class(static_cast<long>(exercise.RightSide[i].Numerator),
                            static_cast<long>(exercise.RightSide[i].Denominator));
    // The two-part constructor does not reduce the fraction, while GMP's arithmetic and
    // comparisons expect lowest terms: 15/10 has to become 3/2 first.
    exact[i][4].canonicalize();
  }
  html += "</table>\n";
  // The program's run, and the same steps exactly with its pivots.
  const TStudyReport run =
      RunStudy(cells, options.Variant, separator, {.Steps = true, .Exact = false, .Input = false});
  int exchanges = 0;
  // Three steps clear everything below the diagonal of four rows; the fourth column needs none.
  bool regular = run.Steps && run.Steps->Columns.size() == 3;
  if (run.Steps) {
    for (const TColumnStep& step : run.Steps->Columns) {
      html += StepHtml(step, exact, exchanges, scheme, separator);
      // The count alone is not enough, since a recorded step may be the one that found no pivot.
      regular = regular && step.PivotRow != 0;
    }
  }
  // The last diagonal entry is no step's pivot, so a zero there is noticed only here. The test is
  // exact, free of the rounding in the program's own last pivot.
  for (int i = 0; i < 4 && regular; ++i)
    regular = exact[i][i] != 0;
  return html + ResultsHtml(exact, regular, exchanges, run, scheme, separator) + "</section>\n";
}

}  // namespace

void WriteAnswerKey(std::ostream& out, const std::vector<TExercise>& exercises,
                    const TGenerateOptions& options) {
  std::string page(kHtmlPageStart);
  // Continues inside the head that kHtmlPageStart leaves open, then closes it and opens the body,
  // which is closed again at the end of this function.
  page += kHead;
  for (std::size_t s = 0; s < exercises.size(); ++s)
    page += ExerciseSection(exercises[s], s + 1, options, options.Points);
  page += "<p class=\"footer\">gauss4 generate " + EscapeHtml(OptionsText(options)) + "</p>\n";
  page += "</body>\n</html>\n";
  // Written in one go once every section is built, so an exception on the way leaves the stream
  // without half a page.
  out << page;
}

}  // namespace gauss::batch
