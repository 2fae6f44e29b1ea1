/*
 * Builds a printable HTML page in one string: the fixed head, a task paragraph with the points,
 * one section per exercise and a footer with the options. EquationCells gives a row nine table
 * cells whatever its coefficients, so the four equations of a system line up in columns. It leaves
 * the sign of the first written term to Term and puts later signs in cells of their own. The
 * writer adds the brace and the room for work around those rows, and sends the finished page to
 * the stream in a single write.
 */
#include "classroom/exercise_sheet.h"

#include <cstdlib>

#include "batch/html_page.h"

namespace gauss::batch {

namespace {

constexpr std::string_view kMinus = "\u2212";  // the typeset minus sign

// After kHtmlPageStart.
constexpr std::string_view kHead = R"(<title>Gaussova eliminační metoda — cvičení</title>
<style>
@page { size: A4; margin: 16mm 18mm 18mm;
        @bottom-center { content: "strana " counter(page) " z " counter(pages); font-size: 9pt; } }
body { font-family: "DejaVu Serif", "Times New Roman", serif; font-size: 12pt; color: #000;
       background: #fff; margin: 0 auto; max-width: 180mm; }
h1 { font-size: 17pt; margin: 0 0 2mm; }
.fields { margin: 0 0 3mm; }
.fields span { display: inline-block; border-bottom: 1px solid #000; margin-right: 5mm;
               padding-top: 4mm; }
.fields .name { min-width: 80mm; }
.fields .class, .fields .date { min-width: 38mm; }
.exercise h2 .points { font-weight: normal; font-size: 10.5pt; color: #333; }
.task { margin: 0 0 5mm; }
.exercise { break-inside: avoid; page-break-inside: avoid; margin: 0 0 4mm; }
.exercise h2 { font-size: 12.5pt; margin: 0 0 1.5mm; }
table.system { border-collapse: collapse; margin-left: 6mm; }
table.system td { padding: 0.3mm 0.6mm; text-align: right; white-space: nowrap; }
table.system td.op { text-align: center; min-width: 4mm; }
table.system td.brace { font-size: 30pt; font-weight: 100; vertical-align: middle;
                        padding-right: 2mm; }
.work { height: 66mm; border: 1px dashed #888; margin-top: 2mm; }
.footer { font-size: 8.5pt; color: #444; margin-top: 4mm; }
@media print { .work { border-color: #aaa; } }
</style>
</head>
<body>
<h1>Gaussova eliminační metoda — cvičení</h1>
<p class="fields"><span class="name">Jméno:</span><span class="class">Třída:</span><span class="date">Datum:</span></p>
)";

// "2 body" when the steps score alike, else "3, 2 a 1 bod" in their order.
std::string StepPoints(const TPointsScheme& points, const TDecimalSeparator& separator) {
  // Only the last number carries the noun, so its plural follows the third step alone.
  const auto& steps = points.Steps;
  if (steps[0] == steps[1] && steps[1] == steps[2]) return PointsWord(steps[0], separator);
  return PointsText(steps[0], separator) + ", " + PointsText(steps[1], separator) + " a " +
         PointsWord(steps[2], separator);
}

// The coefficient must not be zero, since a zero would print as "0x". A magnitude of 1 is left
// out, so -1 for unknown 2 gives a minus and x2 when first. When not first, a negative coefficient
// prints without its sign, which the caller has already put in the cell before.
std::string Term(long long coefficient, int unknown, bool first) {
  std::string text;
  const long long magnitude = std::llabs(coefficient);
  if (first && coefficient < 0) text += kMinus;
  if (magnitude != 1) text += std::to_string(magnitude);
  text += "<i>x</i><sub>";
  text += std::to_string(unknown);
  text += "</sub>";
  return text;
}

}  // namespace

// For {0, -1, 3, 0} the cells are: empty, empty, minus x2, "+", 3x3, empty, empty, "=", right
// side.
std::string EquationCells(const std::array<long long, 4>& coefficients, TRational rightSide,
                          const TDecimalSeparator& separator) {
  std::string cells;
  bool first = true;
  for (int j = 0; j < 4; ++j) {
    const long long c = coefficients[static_cast<std::size_t>(j)];
    if (j > 0) {
      cells += "<td class=\"op\">";
      // The sign cell is written even when it stays empty, because leaving it out would shift the
      // rest of the row by one column.
      if (c != 0 && !first) cells += c < 0 ? std::string(kMinus) : std::string("+");
      cells += "</td>";
    }
    cells += "<td>";
    if (c != 0) {
      cells += Term(c, j + 1, first);
      // Cleared only by a non-zero coefficient, so after leading zeros the next term still counts
      // as the first and gets no "+".
      first = false;
    }
    cells += "</td>";
  }
  cells += "<td class=\"op\">=</td><td>";
  std::string right = DecimalText(rightSide, separator);
  // Only a leading hyphen is exchanged, to match the minus that Term writes on the left side.
  if (!right.empty() && right[0] == '-') right.replace(0, 1, kMinus);
  cells += EscapeHtml(right);
  cells += "</td>";
  return cells;
}

void WriteExerciseSheet(std::ostream& out, const std::vector<TExercise>& exercises,
                        const TGenerateOptions& options) {
  std::string page(kHtmlPageStart);
  page += kHead;
  const TPointsScheme& points = options.Points;
  page +=
      "<p class=\"task\">Řešte soustavy lineárních rovnic Gaussovou eliminační metodou. "
      "Zapište rozšířenou matici soustavy po každém kroku eliminace, potom řešení";
  // Zero points mean that no determinant is asked for. The same test guards its points below, so
  // the task and the scoring sentence stay in agreement.
  page += points.Determinant > 0 ? " a determinant matice soustavy." : ".";
  page += " Body: za každý krok " + StepPoints(points, options.Separator) + ", za řešení " +
          PointsWord(points.Solution, options.Separator);
  if (points.Determinant > 0)
    page += ", za determinant " + PointsWord(points.Determinant, options.Separator);
  page += ".</p>\n";
  for (std::size_t s = 0; s < exercises.size(); ++s) {
    page += "<section class=\"exercise\">\n<h2>Příklad ";
    page += std::to_string(s + 1);
    // One scheme holds for the whole sheet, so each heading shows the same total; the default
    // scheme gives 1000 hundredths, "10 bodů".
    page += " <span class=\"points\">(" + PointsWord(TotalPoints(points), options.Separator) +
            ")</span>";
    page += "</h2>\n<table class=\"system\">\n";
    for (std::size_t i = 0; i < 4; ++i) {
      page += "<tr>";
      // The brace spans all four rows, so only the first row writes it; another one would push
      // that row's cells to the right.
      if (i == 0) page += "<td class=\"brace\" rowspan=\"4\">{</td>";
      page += EquationCells(exercises[s].Matrix[i], exercises[s].RightSide[i], options.Separator);
      page += "</tr>\n";
    }
    page += "</table>\n<div class=\"work\"></div>\n</section>\n";
  }
  // The options that made the sheet, so that the key can be made again.
  page += "<p class=\"footer\">gauss4 generate ";
  page += EscapeHtml(OptionsText(options));
  page += "</p>\n";
  page += "</body>\n</html>\n";
  out << page;
}

}  // namespace gauss::batch
