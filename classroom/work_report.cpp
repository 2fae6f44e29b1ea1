/*
 * Writes the result of one checked work as Czech text, as JSON and as an HTML page, judging
 * nothing itself. The text and the HTML share the helpers that phrase titles, notes, errors,
 * points and the final verdict, so their wording agrees; the JSON has its own helpers with English
 * keys. The HTML also needs the work itself, for the cells as the student wrote them. The HTML
 * head and the section of one work are separate functions, so that a page of several works can be
 * put together from them.
 */
#include "classroom/work_report.h"

#include "batch/html_page.h"
#include "batch/json_writer.h"
#include "batch/visible_text.h"
#include "core/utf8.h"

namespace gauss::batch {

namespace {

// Czech quotation marks, the low U+201E to open and the high U+201C to close.
std::string Quoted(const std::string& text) {
  return "\u201E" + text + "\u201C";
}

// The form "prace.tsv:3", with the file name passed through VisibleText for plain text output.
std::string Place(const TWorkReport& report, long line) {
  return VisibleText(report.Name) + ":" + std::to_string(line);
}

std::string ColumnName(int column) {
  return column == 5 ? "sloupec 5 (pravá strana)" : "sloupec " + std::to_string(column);
}

// The rounded value is added just where it says something new: 7/3 against a cell with three
// places gives "očekáváno 7/3 ≈ 2,333". It is left out when the cell was compared exactly or when
// both texts are the same.
std::string Expected(const TCellError& error) {
  std::string text = "očekáváno " + error.ExpectedText;
  if (!error.ExpectedRounded.empty() && error.ExpectedRounded != error.ExpectedText)
    text += " ≈ " + error.ExpectedRounded;
  return text;
}

// The order of the tests matters. A block with ExchangeOnly set may hold an exchange, scalings or
// both, and an exchange gives the title; the scalings are then listed by StageLines. Column 4
// stands for an extra block after the third step.
std::string StageTitle(const TStageCheck& stage) {
  if (stage.ExchangeOnly && stage.ExchangedWith != 0)
    return "Výměna řádků " + std::to_string(stage.Column) + " a " +
           std::to_string(stage.ExchangedWith);
  if (stage.ExchangeOnly) return "Násobení řádků před krokem " + std::to_string(stage.Column);
  if (stage.Column == 4) return "Matice navíc";
  return "Krok " + std::to_string(stage.Column) + ": sloupec " + std::to_string(stage.Column);
}

// Missing and Omitted are tested before Correct, because they describe a step that has no block to
// call right or wrong.
std::string StageVerdict(const TStageCheck& stage) {
  if (stage.Missing) return "chybí";
  if (stage.Omitted) return "nezapsán, nebylo co dělat (správně)";
  return stage.Correct ? "správně" : "chyba";
}

// The lines under a stage's heading.
std::vector<std::string> StageLines(const TStageCheck& stage) {
  // The notes come first, then the first wrong cell, then the probable slip. The result is plain
  // text without escaping: HtmlList escapes it, and WriteWorkText indents it.
  std::vector<std::string> lines;
  if (stage.Missing) {
    lines.push_back("matice po tomto kroku v práci není");
    return lines;
  }
  if (stage.Omitted) return lines;
  // Returns before the pivot notes, since a matrix of four rows has no elimination left after
  // column 3 and the pivot fields say nothing here.
  if (stage.Column == 4) {
    lines.push_back(stage.Unchanged ? "matice se nezměnila (opsaná poslední matice)"
                                    : "po třech krocích už není co eliminovat");
    return lines;
  }
  // For a block that does nothing but exchange, StageTitle already names the rows, so the note
  // would say it twice.
  if (stage.ExchangedWith != 0 && !stage.ExchangeOnly)
    lines.push_back("výměna řádků " + std::to_string(stage.Column) + " a " +
                    std::to_string(stage.ExchangedWith));
  for (const TScaledRow& row : stage.Scaled)
    lines.push_back("poznámka: řádek " + std::to_string(row.Row) + " vynásoben číslem " +
                    row.FactorText + " (to není chyba)");
  if (stage.RowsReordered)
    lines.push_back("poznámka: řádky pod pivotním řádkem jsou v jiném pořadí (to není chyba)");
  // With a zero taken as the pivot, the error lines below already speak of the pivot; comparing it
  // with the program's rule as well would only confuse the reader.
  const bool zeroPivot = stage.Error && stage.Error->Slip == TSlip::slZeroPivot;
  if (!zeroPivot && stage.RuleRow == 0) {
    lines.push_back("poznámka: program by zde skončil, ve sloupci " + std::to_string(stage.Column) +
                    " nemá použitelný pivot (|a| ≥ 1e-8)");
  } else if (!zeroPivot && stage.PivotRow != stage.RuleRow) {
    // A different but non-zero pivot is a free choice of the student, so it is a note and not an
    // error. For example, PivotRow 3 with RuleRow 1 names row 3 as used and row 1 as the program's
    // choice.
    lines.push_back("poznámka: pivot z řádku " + std::to_string(stage.PivotRow) +
                    "; program bere první použitelný pivot, zde z řádku " +
                    std::to_string(stage.RuleRow) + " (to není chyba)");
  }
  if (stage.Error) {
    const TCellError& e = *stage.Error;
    if (e.Slip == TSlip::slZeroPivot) {
      lines.push_back("řádek " + std::to_string(e.Row) + ", " + ColumnName(e.Column) + ": pivot " +
                      Quoted(e.Written) + " je nula");
    } else {
      lines.push_back("první chybná buňka: řádek " + std::to_string(e.Row) + ", " +
                      ColumnName(e.Column) + ": napsáno " + Quoted(e.Written) + ", " + Expected(e));
    }
    // A zero pivot gets this line too, after its own sentence above. Only the multiplier of
    // another row needs a further number, the row it was taken from.
    if (e.Slip != TSlip::slNone) {
      std::string slip = "pravděpodobná chyba: " + SlipText(e.Slip);
      if (e.Slip == TSlip::slOtherMultiplier) slip += " (řádku " + std::to_string(e.OtherRow) + ")";
      lines.push_back(slip);
    }
  }
  return lines;
}

// A check ends in one of four wordings: no reference, right, differing by rounding, or wrong. The
// last two read Error without a test, so a check that is wrong or RoundingOnly, with no Problem,
// must carry one.
std::string ValueLine(const std::string& against, const TValueCheck& check, bool solution) {
  std::string line = against + ": ";
  if (!check.Problem.empty()) return line + "nelze ověřit, " + check.Problem;
  if (check.Correct && !check.RoundingOnly) return line + "správně";
  const TCellError& e = *check.Error;
  line += check.RoundingOnly ? "poznámka: liší se jen zaokrouhlením mezivýsledků: " : "chyba: ";
  // Row holds the number of the unknown for a solution, so Row 2 gives "x2 ". For the determinant
  // it is 1 and means nothing to the reader.
  if (solution) line += "x" + std::to_string(e.Row) + " ";
  return line + "napsáno " + Quoted(e.Written) + ", " + Expected(e);
}

std::vector<std::string> ValueLines(const std::optional<TValueCheck>& byTriangle,
                                    const std::optional<TValueCheck>& bySystem, bool solution) {
  // Both checks must be present. The text writer tests byTriangle alone before it calls this, so
  // the two have to be filled in together.
  return {ValueLine("podle vaší poslední matice", *byTriangle, solution),
          ValueLine("podle zadané soustavy", *bySystem, solution)};
}

// Texts as the JSON keeps them: a file name need not be UTF-8, and its other
// bytes become U+FFFD.
void JsonText(TJsonWriter& json, std::string_view text) {
  json.String(ReplaceInvalidUtf8(text));
}

// The member key with text; left out for an empty text, as every absent
// value of gauss4's JSON is.
void OptionalText(TJsonWriter& json, std::string_view key, std::string_view text) {
  // Leaving the key out lets a reader of the JSON tell an absent text by the missing member, with
  // no empty strings to handle.
  if (text.empty()) return;
  json.Key(key);
  JsonText(json, text);
}

// The member key with a whole number; left out for 0 (none).
void OptionalInteger(TJsonWriter& json, std::string_view key, long long value) {
  // Suits counts and row numbers that begin at 1, where 0 means none. A value for which 0 is a
  // real result must not go through here.
  if (value == 0) return;
  json.Key(key);
  json.Integer(value);
}

// Points kept in hundredths as a JSON number with a fraction: "2.5", "0.05",
// "3.0".
void Hundredths(TJsonWriter& json, long hundredths) {
  // Works in whole numbers from end to end, so no binary fraction can blur the digits and the
  // decimal point does not depend on the separator of the work.
  json.RawValue([hundredths](std::string& out) {
    // The subtraction is done unsigned, because negating the smallest long would overflow. For -50
    // the magnitude is 50 and the output "-0.5".
    const unsigned long magnitude = hundredths < 0 ? 0UL - static_cast<unsigned long>(hundredths)
                                                   : static_cast<unsigned long>(hundredths);
    if (hundredths < 0) out += '-';
    out += std::to_string(magnitude / 100);
    out += '.';
    // The tenths digit is written even when it is 0, the hundredths digit just when it is not: 5
    // gives "0.05", 250 gives "2.5" and 300 gives "3.0".
    const unsigned long fraction = magnitude % 100;
    out += static_cast<char>('0' + fraction / 10);
    if (fraction % 10 != 0) out += static_cast<char>('0' + fraction % 10);
  });
}

// The member "error" of a cell (cell) or of a value of the solution or
// determinant, where there is one; "unknown" only for the solution's
// (unknown).
void WriteErrorJson(TJsonWriter& json, const std::optional<TCellError>& error, bool cell,
                    bool unknown) {
  // The two flags give three shapes: a matrix cell has row, column and slip, an unknown has its
  // number, and the determinant has just the written and expected values.
  if (!error) return;
  json.Key("error");
  json.BeginObject();
  if (cell || unknown) {
    json.Key(cell ? "row" : "unknown");
    json.Integer(error->Row);
  }
  if (cell) {
    json.Key("column");
    json.Integer(error->Column);
  }
  json.Key("written");
  JsonText(json, error->Written);
  json.Key("expected");
  JsonText(json, error->ExpectedText);
  OptionalText(json, "expectedRounded", error->ExpectedRounded);
  if (cell) {
    // A cell without a recognised slip passes an empty text, so the member is left out instead of
    // naming a slip "none".
    OptionalText(json, "slip",
                 error->Slip == TSlip::slNone ? std::string_view() : SlipName(error->Slip));
    OptionalInteger(json, "otherRow", error->OtherRow);
  }
  json.EndObject();
}

void WriteValueJson(TJsonWriter& json, const TValueCheck& check, bool solution) {
  json.BeginObject();
  json.Key("correct");
  json.Bool(check.Correct);
  json.Key("roundingOnly");
  json.Bool(check.RoundingOnly);
  // When there is no reference to compare with, the reason stands here, and a reader should look
  // at it before taking "correct": false for a mistake in the value.
  OptionalText(json, "problem", check.Problem);
  WriteErrorJson(json, check.Error, false, solution);
  json.EndObject();
}

// The member key with "byTriangle" and "bySystem", where the work has such
// a value.
void WriteValuePairJson(TJsonWriter& json, std::string_view key,
                        const std::optional<TValueCheck>& byTriangle,
                        const std::optional<TValueCheck>& bySystem, bool solution) {
  // Only the first check is tested and the second is dereferenced below, so the pair must be
  // present or absent together.
  if (!byTriangle) return;
  json.Key(key);
  json.BeginObject();
  json.Key("byTriangle");
  WriteValueJson(json, *byTriangle, solution);
  json.Key("bySystem");
  WriteValueJson(json, *bySystem, solution);
  json.EndObject();
}

// Tests in the same order as StageTitle, so the kind in the JSON matches the heading in the text.
// A change to one belongs in the other.
std::string_view StageKind(const TStageCheck& stage) {
  if (stage.Missing) return "missing";
  if (stage.Omitted) return "omitted";
  if (stage.ExchangeOnly) return stage.ExchangedWith != 0 ? "exchange" : "scaling";
  return stage.Column == 4 ? "extra" : "step";
}

void WriteStageJson(TJsonWriter& json, const TStageCheck& stage) {
  json.BeginObject();
  json.Key("kind");
  json.String(StageKind(stage));
  json.Key("column");
  json.Integer(stage.Column);
  // A step that was not written has no place in the file; its line would be a meaningless 0.
  if (!stage.Missing && !stage.Omitted) {
    json.Key("line");
    json.Integer(stage.Line);
  }
  json.Key("correct");
  json.Bool(stage.Correct);
  // The pivot members describe a block that was judged as a step, an exchange or a scaling. An
  // extra block and an unwritten step have no pivot, so the members are absent, not zero.
  if (stage.Column != 4 && !stage.Missing && !stage.Omitted) {
    json.Key("pivotRow");
    json.Integer(stage.PivotRow);
    OptionalInteger(json, "exchangedWith", stage.ExchangedWith);
    // Left out when the program's rule finds no pivot. RuleRow is then 0, so pivotDiffersFromRule
    // is still true for a student's pivot from row 1 to 4.
    OptionalInteger(json, "ruleRow", stage.RuleRow);
    json.Key("pivotDiffersFromRule");
    json.Bool(stage.PivotRow != stage.RuleRow);
    json.Key("rowsReordered");
    json.Bool(stage.RowsReordered);
    json.Key("scaledRows");
    json.BeginArray();
    for (const TScaledRow& row : stage.Scaled) {
      json.BeginObject();
      json.Key("row");
      json.Integer(row.Row);
      json.Key("factor");
      JsonText(json, row.FactorText);
      json.EndObject();
    }
    json.EndArray();
  }
  WriteErrorJson(json, stage.Error, true, false);
  json.EndObject();
}

// After kHtmlPageStart.
constexpr std::string_view kHtmlHead = R"(<title>Kontrola práce — Gaussova eliminační metoda</title>
<style>
@page { size: A4; margin: 15mm; }
body { font-family: "DejaVu Sans", Arial, sans-serif; font-size: 11pt; color: #000;
       background: #fff; max-width: 180mm; margin: 0 auto; }
body:has(> section.class) { max-width: 267mm; }
section.work { max-width: 180mm; margin: 0 auto; }
h1 { font-size: 16pt; margin: 0 0 3mm; }
h2 { font-size: 12pt; margin: 0 0 1.5mm; }
.stage { break-inside: avoid; page-break-inside: avoid; margin: 0 0 5mm; }
table.matrix { border-collapse: collapse; margin: 1mm 0 1.5mm 4mm; }
table.matrix td { border: 1px solid #bbb; padding: 0.6mm 2.5mm; text-align: right;
                  font-family: "DejaVu Sans Mono", monospace; min-width: 12mm; }
table.matrix td.rhs { border-left: 2px solid #000; }
table.matrix td.pivot { outline: 2px solid #1a4fa0; font-weight: bold; }
table.matrix td.wrong { background: #f7c6c6; outline: 2px solid #b00000; }
.ok { color: #0b6b1d; font-weight: bold; }
.bad { color: #b00000; font-weight: bold; }
ul { margin: 0.5mm 0 0 0; padding-left: 6mm; }
.verdict { font-size: 13pt; margin-top: 4mm; }
.student { font-size: 13pt; margin: 0 0 1mm; }
.file { color: #444; margin: 0 0 3mm; }
.stage-points { font-weight: normal; color: #333; }
section.work + section.work, section.class + section.work { break-before: page;
                                                           page-break-before: always; }
@page class { size: A4 landscape; }
section.class { page: class; }
table.class { border-collapse: collapse; font-size: 9pt; width: 99.5%; table-layout: fixed;
              overflow-wrap: break-word; }
table.class th, table.class td { border: 1px solid #999; padding: 0.8mm 1.5mm; text-align: left;
                                 vertical-align: top; }
table.class th { background: #e8e8e8; }
table.class td.num { text-align: right; }
table.class td.ok { color: #0b6b1d; }
table.class td.bad { color: #b00000; }
@page { @bottom-center { content: "strana " counter(page) " z " counter(pages); font-size: 9pt; } }
@media print { table.matrix td.wrong { -webkit-print-color-adjust: exact; print-color-adjust: exact; } }
</style>
</head>
<body>
)";

// Rows and columns to mark count from 1, as in TCellError, and 0 marks nothing because i + 1 and c
// + 1 start at 1. Cells show the student's own text, not the parsed value.
std::string HtmlMatrix(const TWorkMatrix& cells, int pivotRow, int pivotColumn, int wrongRow,
                       int wrongColumn) {
  std::string html = "<table class=\"matrix\">\n";
  for (int i = 0; i < 4; ++i) {
    html += "<tr>";
    for (int c = 0; c < 5; ++c) {
      std::string classes = c == 4 ? "rhs" : "";
      // A cell may be both pivot and wrong. The style of "wrong" stands later in the sheet, so its
      // outline wins while the bold type of the pivot stays.
      if (i + 1 == pivotRow && c + 1 == pivotColumn) classes += " pivot";
      if (i + 1 == wrongRow && c + 1 == wrongColumn) classes += " wrong";
      html += classes.empty() ? "<td>" : "<td class=\"" + classes + "\">";
      html += EscapeHtml(cells[i][c].Text);
      html += "</td>";
    }
    html += "</tr>\n";
  }
  return html + "</table>\n";
}

// No lines give no list at all, which avoids an empty element with its margins. This is where the
// lines from StageLines and ValueLines are escaped.
std::string HtmlList(const std::vector<std::string>& lines) {
  if (lines.empty()) return "";
  std::string html = "<ul>\n";
  for (const std::string& line : lines)
    html += "<li>" + EscapeHtml(line) + "</li>\n";
  return html + "</ul>\n";
}

std::string Verdict(bool correct) {
  return correct ? "<span class=\"ok\">správně</span>" : "<span class=\"bad\">chyba</span>";
}

}  // namespace

namespace {

// Indexed like TWorkReport::Scores, in the order of TScoredStage. A new stage needs an entry here
// and in the keys below at the same position.
const char* const kScoredNames[kScoredStages] = {"krok 1", "krok 2", "krok 3", "řešení",
                                                 "determinant"};
const char* const kScoredKeys[kScoredStages] = {"step1", "step2", "step3", "solution",
                                                "determinant"};

// What is missing, by name: "krok 2, řešení"; empty for complete work.
std::string MissingText(const TWorkReport& report) {
  std::string text;
  const auto add = [&](const std::string& name) { text += (text.empty() ? "" : ", ") + name; };
  // Steps are taken from Stages in their order, then the solution and the determinant, which have
  // flags of their own in the report.
  for (const TStageCheck& stage : report.Stages)
    if (stage.Missing) add("krok " + std::to_string(stage.Column));
  if (report.SolutionMissing) add("řešení");
  if (report.DeterminantMissing) add("determinant");
  return text;
}

// Tells whether what is written is right, leaving aside what is missing. A missing step is passed
// over, and a value with no check counts as no error.
bool NoErrors(const TWorkReport& report) {
  for (const TStageCheck& stage : report.Stages)
    if (!stage.Correct && !stage.Missing) return false;
  for (const auto* check : {&report.SolutionByTriangle, &report.SolutionBySystem,
                            &report.DeterminantByTriangle, &report.DeterminantBySystem})
    if (*check && !(*check)->Correct) return false;
  return true;
}

// The order of the cases carries the meaning. Once AllCorrect has failed, work without errors can
// fall short just by being incomplete, so the second case expects MissingText to have something to
// name.
std::string VerdictText(const TWorkReport& report) {
  if (report.AllCorrect()) return "vše správně";
  const std::string missing = MissingText(report);
  if (NoErrors(report)) return "práce není úplná, chybí: " + missing;
  return missing.empty() ? "v práci jsou chyby" : "v práci jsou chyby; chybí: " + missing;
}

std::string PointsLine(const TWorkReport& report) {
  std::string line;
  for (int s = 0; s < kScoredStages; ++s) {
    const TStageScore& score = report.Scores[s];
    // Stages worth no points are left out of the brackets, though they stay in the report. The
    // total is taken from the report and not added up here.
    if (score.Max == 0) continue;
    line += (line.empty() ? "" : ", ") + std::string(kScoredNames[s]) + " " +
            PointsText(score.Points, report.Separator) + "/" +
            PointsText(score.Max, report.Separator);
  }
  return "celkem " + PointsText(report.Points, report.Separator) + " z " +
         PointsText(report.MaxPoints, report.Separator) + " (" + line + ")";
}

}  // namespace

// Gives a hint on how to name the student when the work has no name. The result is raw text, which
// the writers pass through VisibleText or EscapeHtml; the JSON leaves the member out instead of
// using the hint.
std::string StudentText(const TWorkReport& report) {
  return report.Student.empty() ? "neuvedeno (první komentář práce, např. „# Jana Nováková, "
                                  "příklad 1“)"
                                : report.Student;
}

void WriteWorkText(std::ostream& out, const TWorkReport& report) {
  std::string text = "Kontrola práce " + VisibleText(report.Name) + "\n";
  text += "Student: " + VisibleText(StudentText(report)) + "\n";
  if (!report.Exercise.empty()) text += "Příklad: " + VisibleText(report.Exercise) + "\n";
  text += "Zadaná soustava (" + Place(report, report.SystemLine) + ")\n";
  for (const TStageCheck& stage : report.Stages) {
    text += StageTitle(stage);
    // The place in the file is given only for a step that has a block; a missing or omitted one
    // has no line to point to.
    if (!stage.Missing && !stage.Omitted) text += " (" + Place(report, stage.Line) + ")";
    text += ": " + StageVerdict(stage) + "\n";
    for (const std::string& line : StageLines(stage))
      text += "  " + line + "\n";
  }
  // Three outcomes: a checked value, a required value that is missing, or nothing printed at all
  // when the solution was neither written nor required, as after an elimination that stopped
  // early.
  if (report.SolutionByTriangle) {
    text += "Řešení (" + Place(report, report.SolutionLine) + ")\n";
    for (const std::string& line :
         ValueLines(report.SolutionByTriangle, report.SolutionBySystem, true))
      text += "  " + line + "\n";
  } else if (report.SolutionMissing) {
    text += "Řešení: chybí\n";
  }
  if (report.DeterminantByTriangle) {
    text += "Determinant matice soustavy (" + Place(report, report.DeterminantLine) + ")\n";
    for (const std::string& line :
         ValueLines(report.DeterminantByTriangle, report.DeterminantBySystem, false))
      text += "  " + line + "\n";
  } else if (report.DeterminantMissing) {
    text += "Determinant matice soustavy: chybí\n";
  }
  text += "Body: " + PointsLine(report) + "\n";
  text += "Výsledek: " + VerdictText(report) + "\n";
  out << text;
}

void WriteWorkJson(std::ostream& out, const TWorkReport& report) {
  std::string text;
  // The writer appends to text, so text must outlive it and is sent to the stream once the
  // outermost object is closed. Each Begin below needs its End in the same order.
  TJsonWriter json(text);
  json.BeginObject();
  json.Key("work");
  JsonText(json, report.Name);
  OptionalText(json, "student", report.Student);
  OptionalText(json, "exercise", report.Exercise);
  json.Key("correct");
  json.Bool(report.AllCorrect());
  json.Key("complete");
  json.Bool(report.Complete());
  json.Key("stages");
  json.BeginArray();
  for (const TStageCheck& stage : report.Stages)
    WriteStageJson(json, stage);
  json.EndArray();
  json.Key("systemRank");
  json.Integer(report.SystemRank);
  json.Key("regularDiagonal");
  json.Bool(report.RegularDiagonal);
  WriteValuePairJson(json, "solution", report.SolutionByTriangle, report.SolutionBySystem, true);
  WriteValuePairJson(json, "determinant", report.DeterminantByTriangle, report.DeterminantBySystem,
                     false);
  OptionalInteger(json, "stopColumn", report.StopColumn);
  json.Key("missing");
  json.BeginObject();
  // Repeats the missing steps as a plain list of columns, such as [2, 3], so that a reader need
  // not search the stages for the kind "missing".
  json.Key("steps");
  json.BeginArray();
  for (const TStageCheck& stage : report.Stages)
    if (stage.Missing) json.Integer(stage.Column);
  json.EndArray();
  json.Key("solution");
  json.Bool(report.SolutionMissing);
  json.Key("determinant");
  json.Bool(report.DeterminantMissing);
  json.EndObject();
  json.Key("points");
  json.BeginObject();
  json.Key("total");
  Hundredths(json, report.Points);
  json.Key("max");
  Hundredths(json, report.MaxPoints);
  json.Key("stages");
  json.BeginObject();
  // The members come out in the order of the work, with points and max present even for a stage
  // worth 0; this differs from PointsLine, which skips such stages.
  for (int i = 0; i < kScoredStages; ++i) {
    const TStageScore& score = report.Scores[static_cast<std::size_t>(i)];
    json.Key(kScoredKeys[i]);
    json.BeginObject();
    json.Key("points");
    Hundredths(json, score.Points);
    json.Key("max");
    Hundredths(json, score.Max);
    OptionalText(json, "firstSlip", score.FirstSlip);
    json.EndObject();
  }
  json.EndObject();
  json.EndObject();
  json.EndObject();
  text += '\n';
  out << text;
}

// Work and report must belong together: the report's Block numbers index the matrices of this
// work, and a solution or determinant in the work needs its checks in the report. The first
// matrix, the system, must exist.
std::string WorkHtmlSection(const TWork& work, const TWorkReport& report) {
  std::string html = "<section class=\"work\">\n";
  html += "<p class=\"student\">Student: <strong>" + EscapeHtml(StudentText(report)) + "</strong>";
  if (!report.Exercise.empty()) html += " · Příklad " + EscapeHtml(report.Exercise);
  html += " · <span class=\"points\">Body: " + PointsText(report.Points, report.Separator) + " z " +
          PointsText(report.MaxPoints, report.Separator) + "</span></p>\n";
  html += "<p class=\"file\">Práce: " + EscapeHtml(report.Name) + "</p>\n";
  html += "<section class=\"stage\">\n<h2>Zadaná soustava</h2>\n";
  html += HtmlMatrix(work.Matrices[0].Cells, 0, 0, 0, 0);
  html += "</section>\n";
  // Takes the position in Scores: 0 to 2 for the steps, hence Column - 1 in the calls below, 3 for
  // the solution and 4 for the determinant. A stage worth nothing gets no text.
  const auto points = [&](int scored) {
    const TStageScore& score = report.Scores[scored];
    if (score.Max == 0) return std::string();
    return " <span class=\"stage-points\">(" + PointsText(score.Points, report.Separator) + " z " +
           PointsText(score.Max, report.Separator) + " b.)</span>";
  };
  for (std::size_t s = 0; s < report.Stages.size(); ++s) {
    const TStageCheck& stage = report.Stages[s];
    // The points after the last block of a step's column.
    const bool lastOfColumn = stage.Column <= 3 && !stage.ExchangeOnly;
    const std::string title = EscapeHtml(StageTitle(stage)) + ": ";
    // Must be handled before a matrix is looked up. An unwritten step has Block 0, which is the
    // system as given, so going on would show that matrix under the heading of the step.
    if (stage.Missing || stage.Omitted) {
      html += "<section class=\"stage\">\n<h2>" + title +
              (stage.Missing ? "<span class=\"bad\">chybí</span>"
                             : "<span class=\"ok\">nezapsán, nebylo co dělat</span>") +
              (lastOfColumn ? points(stage.Column - 1) : "") + "</h2>\n";
      html += HtmlList(StageLines(stage));
      html += "</section>\n";
      continue;
    }
    const TWorkMatrix& cells = work.Matrices[stage.Block].Cells;
    // An extra block has Column 4, and Column - 1 would be the position of the solution's points,
    // which is why lastOfColumn also limits the column to 3.
    html += "<section class=\"stage\">\n<h2>" + title + Verdict(stage.Correct) +
            (lastOfColumn ? points(stage.Column - 1) : "") + "</h2>\n";
    // With a zero pivot no cell is marked as wrong; the diagonal cell is outlined as the pivot,
    // and the list below explains the error.
    const bool zeroPivot = stage.Error && stage.Error->Slip == TSlip::slZeroPivot;
    const int wrongRow = stage.Error && !zeroPivot ? stage.Error->Row : 0;
    const int wrongColumn = stage.Error && !zeroPivot ? stage.Error->Column : 0;
    // The matrix shown is the one after the step, where the pivot already stands on the diagonal,
    // so the column number serves as the row too. Row 0 turns the mark off for an exchange, a
    // scaling or an extra block.
    html += HtmlMatrix(cells, stage.ExchangeOnly || stage.Column == 4 ? 0 : stage.Column,
                       stage.Column, wrongRow, wrongColumn);
    html += HtmlList(StageLines(stage));
    html += "</section>\n";
  }
  // A value is right when it follows from the student's own last matrix (a
  // difference from the system's then comes from an earlier slip, counted
  // there); by the system where the matrix gives no reference.
  const auto values = [&](const char* title, const std::optional<TValueCheck>& byTriangle,
                          const std::optional<TValueCheck>& bySystem, bool solution,
                          const std::string& written, int scored) {
    html += "<section class=\"stage\">\n<h2>" + std::string(title) + ": " +
            Verdict(byTriangle->Problem.empty() ? byTriangle->Correct : bySystem->Correct) +
            points(scored) + "</h2>\n";
    html += "<p>Napsáno: " + EscapeHtml(written) + "</p>\n";
    html += HtmlList(ValueLines(byTriangle, bySystem, solution));
    html += "</section>\n";
  };
  const auto missing = [&](const char* title, int scored) {
    html += "<section class=\"stage\">\n<h2>" + std::string(title) +
            ": <span class=\"bad\">chybí</span>" + points(scored) + "</h2>\n</section>\n";
  };
  if (work.Solution) {
    // Semicolons keep the four values apart even when they are written with a decimal comma, as in
    // "1,5; 2; 0; -1".
    std::string written;
    for (const TWorkCell& cell : *work.Solution)
      written += (written.empty() ? "" : "; ") + cell.Text;
    values("Řešení", report.SolutionByTriangle, report.SolutionBySystem, true, written, 3);
  } else if (report.SolutionMissing) {
    missing("Řešení", 3);
  }
  if (work.Determinant) {
    values("Determinant matice soustavy", report.DeterminantByTriangle, report.DeterminantBySystem,
           false, work.Determinant->Text, 4);
  } else if (report.DeterminantMissing) {
    missing("Determinant matice soustavy", 4);
  }
  // The same wording as the last two lines of the text report, so the two forms of one report
  // cannot disagree.
  html += "<p class=\"verdict\">Body: " + EscapeHtml(PointsLine(report)) + "</p>\n";
  html += "<p class=\"verdict\">Výsledek: " +
          std::string(report.AllCorrect() ? "<span class=\"ok\">" : "<span class=\"bad\">") +
          EscapeHtml(VerdictText(report)) + "</span></p>\n</section>\n";
  return html;
}

// Ends with the body element open. The caller adds the sections and then the closing tags of body
// and html, as WriteWorkHtml and WriteClassHtml do.
std::string WorkHtmlHead() {
  return std::string(kHtmlPageStart) + std::string(kHtmlHead);
}

// A page with a single work. The heading stands here and not in WorkHtmlSection, so that it is not
// repeated for each student when sections follow one another on a class page.
void WriteWorkHtml(std::ostream& out, const TWork& work, const TWorkReport& report) {
  out << WorkHtmlHead() + "<h1>Kontrola práce — Gaussova eliminační metoda</h1>\n" +
             WorkHtmlSection(work, report) + "</body>\n</html>\n";
}

}  // namespace gauss::batch
