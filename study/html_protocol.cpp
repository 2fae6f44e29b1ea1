/*
 * Builds the study page by appending to a string the caller owns. The writer class runs the study
 * for each system and hands the report to the section function, which goes from the heading and
 * message through the typed and eliminated matrices to the steps and the results. Parts the report
 * does not hold are mostly left out, so the same code serves completed, stopped and failed runs.
 * The begin part opens the body and the end part closes it, so the calls have to come in the order
 * begin, systems, end.
 */
#include "study/html_protocol.h"

#include <array>
#include <vector>

#include "batch/html_page.h"
#include "batch/report.h"
#include "batch/visible_text.h"
#include "core/utf8.h"

namespace gauss::batch {

namespace {

// The class names here are repeated as plain text in the functions below, so a rename has to be
// made in both places. The raw string ends at the first closing parenthesis followed by a double
// quote, so no rule may contain that pair.
constexpr std::string_view kStyle = R"(<style>
@page { size: A4; margin: 14mm 12mm; }
* { box-sizing: border-box; }
html { -webkit-print-color-adjust: exact; print-color-adjust: exact; }
body { font-family: "DejaVu Sans", "Liberation Sans", Arial, sans-serif; font-size: 10pt;
  color: #111; background: #fff; margin: 0 auto; padding: 8mm; max-width: 210mm; line-height: 1.35; }
h1 { font-size: 15pt; margin: 0 0 1mm; }
h2 { font-size: 12.5pt; margin: 0 0 2mm; }
h3 { font-size: 10pt; margin: 2mm 0 0.5mm; }
p { margin: 1mm 0; }
.meta { color: #444; margin-bottom: 4mm; }
section.system { break-inside: avoid; page-break-inside: avoid; border-top: 2px solid #555;
  padding: 3mm 0 4mm; }
.outcome-completed { color: #1a6b1a; }
.outcome-stopped { color: #8a5a00; }
.outcome-error { color: #a01010; }
.message { display: inline-block; border: 1px solid #999; background: #f4f4f4; padding: 1mm 3mm;
  font-family: "DejaVu Sans Mono", monospace; white-space: pre-wrap; }
.row { display: flex; flex-wrap: wrap; gap: 1mm 6mm; align-items: flex-start; }
.row > div { break-inside: avoid; }
.step p { font-size: 8.5pt; }
.exact { max-width: 95mm; }
table { border-collapse: collapse; margin: 1mm 0; }
table.matrix td { border: 1px solid #bbb; padding: 0.3mm 1.5mm; text-align: right;
  font-family: "DejaVu Sans Mono", monospace; font-size: 8.5pt; white-space: pre; }
table.matrix th { font-weight: normal; font-size: 7.5pt; color: #555; padding: 0 1.5mm; }
table.matrix td.rhs { border-left: 3px double #333; }
table.matrix td.multiplier { border: none; color: #0b4f8a; text-align: left; }
table.matrix th.multiplier { text-align: left; }
table.matrix td.pivot { background: #ffe27a; font-weight: bold; outline: 2px solid #b07800;
  outline-offset: -2px; }
table.matrix td.inexact { background: #fde0e0; }
table.results th, table.results td { border: 1px solid #bbb; padding: 0.5mm 2mm; text-align: right; }
table.results th { background: #eee; font-weight: normal; }
table.results td.value { font-family: "DejaVu Sans Mono", monospace; font-size: 9pt; }
.note { font-size: 8.5pt; color: #444; }
.diagnosis { border-left: 3px solid #8a5a00; padding-left: 2mm; }
.failure { color: #a01010; }
@media print {
  body { padding: 0; max-width: none; }
  section.system:first-of-type { border-top: none; }
}
</style>
)";

std::string_view OutcomeCzech(TRunOutcome outcome) {
  switch (outcome) {
    case TRunOutcome::roCompleted:
      return "vyřešena";
    case TRunOutcome::roStopped:
      return "výpočet zastaven";
    case TRunOutcome::roError:
      return "chyba";
  }
  // Reached only by a value outside the three enumerators. Without a default label a compiler can
  // warn when a new outcome is not handled.
  return "";
}

// The phrase completes the outcome's wording: roError with ssInput reads "chyba při čtení zadání".
// ssDone adds nothing, as no stage was broken off.
std::string_view StageCzech(TSolveStage stage) {
  switch (stage) {
    case TSolveStage::ssInput:
      return "při čtení zadání";
    case TSolveStage::ssElimination:
      return "při eliminaci";
    case TSolveStage::ssBackSubstitution:
      return "při zpětném chodu";
    case TSolveStage::ssDeterminant:
      return "při výpočtu determinantu";
    case TSolveStage::ssDone:
      return "";
  }
  return "";
}

// The way to the escaping for cell texts, messages and file names. What is appended to out
// directly, as the tags and the fixed wording are, reaches the browser as markup.
void AppendText(std::string& out, std::string_view text) {
  AppendVisibleHtml(out, text);
}

// A 4 x 5 table under the unknowns' names; pivot (1 to 3) marks the pivot
// on the diagonal, 0 for none; multipliers, when given, are shown beside
// rows pivot + 1 to 4; inexact, when given, marks cells whose stored double is
// not the typed value.
template <typename TCellText>
void AppendMatrix(std::string& out, TCellText cell, int pivot,
                  const std::vector<std::string>* multipliers = nullptr,
                  const std::array<std::array<bool, 5>, 4>* inexact = nullptr) {
  out +=
      "<table class=\"matrix\"><tr><th>x1</th><th>x2</th><th>x3</th><th>x4</th>"
      "<th class=\"rhs\">pravá strana</th>";
  if (multipliers != nullptr) out += "<th class=\"multiplier\">násobitel</th>";
  out += "</tr>";
  for (std::size_t row = 0; row < 4; ++row) {
    out += "<tr>";
    for (std::size_t column = 0; column < 5; ++column) {
      // A cell can carry two classes, parted by a space: a right side that was not stored exactly
      // becomes "rhs inexact". The pivot never meets "rhs", since column 4 has no row of the same
      // index.
      std::string classes;
      if (column == 4) classes += "rhs";
      // pivot counts from 1 and row from 0, so pivot 2 marks the cell with row 1 and column 1.
      if (pivot != 0 && row == column && row + 1 == static_cast<std::size_t>(pivot))
        classes += classes.empty() ? "pivot" : " pivot";
      // The array holds true where the stored double equals the typed value, so it is the false
      // entries that get the mark.
      if (inexact != nullptr && !(*inexact)[row][column])
        classes += classes.empty() ? "inexact" : " inexact";
      out += classes.empty() ? "<td>" : "<td class=\"" + classes + "\">";
      // cell gets rows 0 to 3 and columns 0 to 4, column 4 being the right side. Its result is
      // used up before the next call, so a reference or a view into the report is enough.
      AppendText(out, cell(row, column));
      out += "</td>";
    }
    // The cell is written for every row, empty where there is no multiplier, so that each row has
    // as many cells as the header.
    if (multipliers != nullptr) {
      out += "<td class=\"multiplier\">";
      const std::size_t first = static_cast<std::size_t>(pivot);  // row index of row pivot + 1
      // With pivot 2 the rows 2 and 3 take multipliers 0 and 1. The test row >= first has to come
      // before the subtraction, which would wrap around in unsigned arithmetic; the size test
      // covers a step that holds fewer multipliers than rows.
      if (pivot != 0 && row >= first && row - first < multipliers->size())
        AppendText(out, (*multipliers)[row - first]);
      out += "</td>";
    }
    out += "</tr>";
  }
  out += "</table>\n";
}

// Writes one block for each recorded column and then the back substitution. After a stop the last
// block is the stopped column.
void AppendSteps(std::string& out, const TSolverSteps& steps) {
  out += "<div class=\"row\">\n";
  for (const TColumnStep& step : steps.Columns) {
    const std::string k = std::to_string(step.Column);
    out += "<div class=\"step\"><h3>Krok " + k + ": sloupec " + k + "</h3>";
    // The stop is tested first because ExchangedWith is 0 on a stop too, and the last branch would
    // then report a pivot that was never found.
    if (step.PivotRow == 0) {
      out +=
          "<p>žádný použitelný pivot (|a| ≥ 1E-8) na diagonále ani pod ní: výpočet se "
          "zastavil</p>";
    } else if (step.ExchangedWith != 0) {
      out += "<p>výměna řádků " + k + " a " + std::to_string(step.ExchangedWith) + " (sloupce " +
             k + " až 4 a pravé strany)</p>";
    } else {
      out += "<p>pivot v řádku " + k + ", bez výměny</p>";
    }
    // The texts show the matrix after the step, so the pivot already stands on the diagonal even
    // when rows were exchanged. The lambda names a reference as its return type because it would
    // otherwise copy each string. A stop passes 0, which leaves every cell unmarked.
    AppendMatrix(
        out,
        [&step](std::size_t row, std::size_t column) -> const std::string& {
          return column < 4 ? step.Matrix[row][column] : step.RightSide[row];
        },
        step.PivotRow != 0 ? step.Column : 0, &step.Multipliers);
    out += "</div>\n";
  }
  out += "</div>\n";
  if (!steps.BackSubstitution.empty()) {
    out += "<h3>Zpětný chod</h3><p>";
    for (std::size_t i = 0; i < steps.BackSubstitution.size(); ++i) {
      if (i > 0) out += "; ";
      // The values were recorded from the last unknown to the first, so index 0 is x4 and index 3
      // is x1.
      out += "x" + std::to_string(4 - i) + " = <span class=\"value\">";
      AppendText(out, steps.BackSubstitution[i]);
      out += "</span>";
    }
    out += "</p>\n";
  }
}

// Writes the cell even without a count, to keep the columns of the table aligned.
void AppendDigits(std::string& out, const std::optional<int>& digits) {
  out += "<td>";
  if (digits) out += std::to_string(*digits);
  out += "</td>";
}

void AppendResults(std::string& out, const TStudyReport& report) {
  const TExactReport* exact = report.Exact ? &*report.Exact : nullptr;
  out += "<div class=\"row\">\n";
  // One side is enough for the table. A stopped run on a regular matrix shows exact values beside
  // empty computed cells, and a run completed on a singular matrix shows the reverse.
  if (report.Solution || (exact != nullptr && exact->Solution)) {
    out +=
        "<div><h3>Řešení</h3><table class=\"results\"><tr><th>neznámá</th><th>vypočteno</th>"
        "<th>Přesné řešení</th><th>Platné číslice</th></tr>";
    for (std::size_t i = 0; i < 4; ++i) {
      out += "<tr><td>x" + std::to_string(i + 1) + "</td><td class=\"value\">";
      if (report.Solution) AppendText(out, (*report.Solution)[i].View());
      out += "</td><td class=\"value\">";
      if (exact != nullptr && exact->Solution) AppendText(out, (*exact->Solution)[i]);
      out += "</td>";
      // The count exists only where both a shown and an exact solution do. The explicit optional
      // gives both branches of the conditional a common type, which a plain int and nullopt do not
      // have.
      AppendDigits(out, exact != nullptr && exact->SolutionDigits
                            ? std::optional<int>((*exact->SolutionDigits)[i])
                            : std::nullopt);
      out += "</tr>";
    }
    out += "</table></div>\n";
  }
  // An exact report opens this table even when the run stopped before it had a determinant; the
  // computed cell then stays empty.
  if (report.Determinant || exact != nullptr) {
    out +=
        "<div><h3>determinant matice soustavy</h3><table class=\"results\"><tr><th>vypočteno</th>"
        "<th>přesně</th><th>Platné číslice</th></tr><tr><td class=\"value\">";
    if (report.Determinant) AppendText(out, report.Determinant->View());
    out += "</td><td class=\"value\">";
    if (exact != nullptr) AppendText(out, exact->Determinant);
    out += "</td>";
    AppendDigits(out, exact != nullptr ? exact->DeterminantDigits : std::nullopt);
    out += "</tr></table></div>\n";
  }
  // A refusal takes the place of the rank, the condition number and the diagnosis. Those members
  // then hold only their defaults, and rank 0 would read as a singular matrix.
  if (exact != nullptr && exact->Refusal) {
    out += "<div class=\"exact\"><h3>Přesné řešení</h3><p class=\"diagnosis\">";
    AppendText(out, *exact->Refusal);
    out += "</p></div>\n";
  } else if (exact != nullptr) {
    out += "<div class=\"exact\"><h3>Přesné řešení</h3><p>hodnost matice soustavy: " +
           std::to_string(exact->Rank) +
           (exact->Regular ? ", matice je regulární" : ", matice je singulární") + "</p>";
    out += "<p>Číslo podmíněnosti (v maximové normě): <span class=\"value\">";
    AppendText(out, exact->ConditionNumber);
    out += "</span></p>\n";
    if (exact->Diagnosis) {
      out += "<p class=\"diagnosis\">";
      AppendText(out, *exact->Diagnosis);
      out += "</p>\n";
    }
    out += "</div>\n";
  }
  out += "</div>\n";
}

}  // namespace

void AppendHtmlBegin(std::string& text, TSolverVariant variant,
                     const TDecimalSeparator& separator) {
  // This start has to leave the head element open: the title and the style follow, and the closing
  // tag is written below.
  text += kHtmlPageStart;
  text +=
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
      "<title>Protokol Gaussovy eliminační metody</title>\n";
  text += kStyle;
  text +=
      "</head>\n<body>\n<h1>Protokol Gaussovy eliminační metody</h1>\n<p class=\"meta\">Program ";
  text += variant == TSolverVariant::svTernova ? "Ternova" : "Kivo_Pro";
  text += ", desetinný oddělovač „";
  AppendText(text, separator.Utf8());
  text +=
      "“. Vypočtená čísla jsou přesně ta, která ukáže okno programu; přesné hodnoty jsou "
      "zlomky v základním tvaru, nebo desetinné číslo na 20 platných číslic s „…“. "
      "<span class=\"note\">Zvýrazněný prvek je pivot kroku; růžové pole zadání je "
      "číslo, které se do počítače neuložilo přesně.</span></p>\n";
}

void AppendHtmlSystem(std::string& text, const TStudyReport& report, std::string_view input,
                      long line) {
  const std::string number = std::to_string(report.Number);
  // The number also forms the anchor, "soustava-7" for system 7, so it has to be unique within the
  // page.
  text += "<section class=\"system\" id=\"soustava-" + number + "\">\n<h2>Soustava " + number +
          " <span class=\"note\">(";
  AppendText(text, input);
  text += ':' + std::to_string(line);
  text += ")</span>: <span class=\"outcome-";
  // The name becomes the end of a class name and selects the colour in kStyle, so the two have to
  // stay in step.
  text += OutcomeName(report.Outcome);
  text += "\">";
  text += OutcomeCzech(report.Outcome);
  if (report.Outcome != TRunOutcome::roCompleted) {
    text += ' ';
    text += StageCzech(report.Stage);
  }
  text += "</span></h2>\n";
  if (report.Message) {
    text += "<p><span class=\"message\">";
    AppendText(text, *report.Message);
    text += "</span></p>\n";
  }
  text += "<div class=\"row\">\n";
  if (report.Input) {
    const TSystemCells& cells = *report.Input;
    text += "<div><h3>Zadaná soustava</h3>\n";
    // No pivot is marked in the typed system. The exactness flags are passed on only without a
    // refusal, because a refused report has them all false and every cell would be marked as
    // inexact.
    AppendMatrix(
        text,
        [&cells](std::size_t row, std::size_t column) -> const std::string& {
          return cells[row][column];
        },
        0, nullptr, report.Exact && !report.Exact->Refusal ? &report.Exact->InputExact : nullptr);
    text += "</div>\n";
  }
  if (report.Eliminated) {
    const TEliminatedTexts& eliminated = *report.Eliminated;
    text += "<div><h3>Soustava po eliminaci</h3>\n";
    // The lambda returns views into the report by value, and the report outlives the call, so no
    // text is copied.
    AppendMatrix(
        text,
        [&eliminated](std::size_t row, std::size_t column) {
          return column < 4 ? eliminated.Matrix[row][column].View()
                            : eliminated.RightSide[row].View();
        },
        0);
    text += "</div>\n";
  }
  text += "</div>\n";
  if (report.Steps) AppendSteps(text, *report.Steps);
  AppendResults(text, report);
  text += "</section>\n";
}

// Closes the body and the page, so it is needed after a failed read as well; the failure has to
// come before the closing tags.
void AppendHtmlEnd(std::string& text, std::string_view failure) {
  if (!failure.empty()) {
    text += "<p class=\"failure\">Vstup nelze dočíst: ";
    AppendText(text, failure);
    text += "</p>\n";
  }
  text += "</body>\n</html>\n";
}

void THtmlProtocolWriter::AppendBegin(std::string& out) const {
  AppendHtmlBegin(out, variant_, separator_);
}

// Reads the cells with the separator passed in; separator_ serves only the head of the page. The
// result tells the caller whether the run counts as failed.
bool THtmlProtocolWriter::AppendSystem(std::string& out, const TSystemCells& cells,
                                       long long number, std::string_view input, long line,
                                       const TDecimalSeparator& separator) const {
  TStudyReport report =
      RunStudy(cells, variant_, separator, {.Steps = true, .Exact = true, .Input = true});
  // RunStudy is not given the number, so it is set here, before the section uses it for its
  // heading and anchor.
  report.Number = number;
  AppendHtmlSystem(out, report, input, line);
  return Failed(report);
}

void THtmlProtocolWriter::AppendEnd(std::string& out, std::string_view failure) const {
  AppendHtmlEnd(out, failure);
}

}  // namespace gauss::batch
