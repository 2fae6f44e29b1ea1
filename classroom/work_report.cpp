#include "classroom/work_report.h"

#include "batch/html_escape.h"
#include "batch/json_writer.h"
#include "batch/visible_text.h"
#include "core/utf8.h"

namespace gauss::batch {

namespace {

std::string Quoted(const std::string& text) {
  return "\u201E" + text + "\u201C";
}

std::string Place(const TWorkReport& report, long line) {
  return VisibleText(report.Name) + ":" + std::to_string(line);
}

std::string ColumnName(int column) {
  return column == 5 ? "sloupec 5 (pravá strana)" : "sloupec " + std::to_string(column);
}

std::string Expected(const TCellError& error) {
  std::string text = "očekáváno " + error.ExpectedText;
  if (!error.ExpectedRounded.empty() && error.ExpectedRounded != error.ExpectedText)
    text += " ≈ " + error.ExpectedRounded;
  return text;
}

std::string StageTitle(const TStageCheck& stage) {
  if (stage.ExchangeOnly)
    return "Výměna řádků " + std::to_string(stage.Column) + " a " +
           std::to_string(stage.ExchangedWith);
  if (stage.Column == 4) return "Matice navíc";
  return "Krok " + std::to_string(stage.Column) + ": sloupec " + std::to_string(stage.Column);
}

// The lines under a stage's heading.
std::vector<std::string> StageLines(const TStageCheck& stage) {
  std::vector<std::string> lines;
  if (stage.Column == 4) {
    lines.push_back("po třech krocích už není co eliminovat");
    return lines;
  }
  if (stage.ExchangedWith != 0 && !stage.ExchangeOnly)
    lines.push_back("výměna řádků " + std::to_string(stage.Column) + " a " +
                    std::to_string(stage.ExchangedWith));
  const bool zeroPivot = stage.Error && stage.Error->Slip == TSlip::slZeroPivot;
  if (!zeroPivot && stage.RuleRow == 0) {
    lines.push_back("poznámka: program by zde skončil, ve sloupci " + std::to_string(stage.Column) +
                    " nemá použitelný pivot (|a| ≥ 1e-8)");
  } else if (!zeroPivot && stage.PivotRow != stage.RuleRow) {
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
    if (e.Slip != TSlip::slNone) {
      std::string slip = "pravděpodobná chyba: " + SlipText(e.Slip);
      if (e.Slip == TSlip::slOtherMultiplier) slip += " (řádku " + std::to_string(e.OtherRow) + ")";
      lines.push_back(slip);
    }
  }
  return lines;
}

std::string ValueLine(const std::string& against, const TValueCheck& check, bool solution) {
  std::string line = against + ": ";
  if (!check.Problem.empty()) return line + "nelze ověřit, " + check.Problem;
  if (check.Correct && !check.RoundingOnly) return line + "správně";
  const TCellError& e = *check.Error;
  line += check.RoundingOnly ? "poznámka: liší se jen zaokrouhlením mezivýsledků: " : "chyba: ";
  if (solution) line += "x" + std::to_string(e.Row) + " ";
  return line + "napsáno " + Quoted(e.Written) + ", " + Expected(e);
}

std::vector<std::string> ValueLines(const std::optional<TValueCheck>& byTriangle,
                                    const std::optional<TValueCheck>& bySystem, bool solution) {
  return {ValueLine("podle vaší poslední matice", *byTriangle, solution),
          ValueLine("podle zadané soustavy", *bySystem, solution)};
}

// Texts as the JSON keeps them: a file name need not be UTF-8, and its other
// bytes become U+FFFD.
void JsonText(TJsonWriter& json, std::string_view text) {
  json.String(ReplaceInvalidUtf8(text));
}

// The error of a cell (cell) or of a value of the solution or determinant:
// null, or an object; "unknown" only for the solution's.
void WriteErrorJson(TJsonWriter& json, const std::optional<TCellError>& error, bool cell,
                    bool unknown) {
  if (!error) {
    json.Null();
    return;
  }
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
  json.Key("expectedRounded");
  if (error->ExpectedRounded.empty()) {
    json.Null();
  } else {
    JsonText(json, error->ExpectedRounded);
  }
  if (cell) {
    json.Key("slip");
    if (error->Slip == TSlip::slNone) {
      json.Null();
    } else {
      json.String(SlipName(error->Slip));
    }
    json.Key("otherRow");
    if (error->OtherRow == 0) {
      json.Null();
    } else {
      json.Integer(error->OtherRow);
    }
  }
  json.EndObject();
}

void WriteValueJson(TJsonWriter& json, const TValueCheck& check, bool solution) {
  json.BeginObject();
  json.Key("correct");
  json.Bool(check.Correct);
  json.Key("roundingOnly");
  json.Bool(check.RoundingOnly);
  json.Key("problem");
  if (check.Problem.empty()) {
    json.Null();
  } else {
    JsonText(json, check.Problem);
  }
  json.Key("error");
  WriteErrorJson(json, check.Error, false, solution);
  json.EndObject();
}

// "byTriangle" and "bySystem", or null when the work has no such value.
void WriteValuePairJson(TJsonWriter& json, const std::optional<TValueCheck>& byTriangle,
                        const std::optional<TValueCheck>& bySystem, bool solution) {
  if (!byTriangle) {
    json.Null();
    return;
  }
  json.BeginObject();
  json.Key("byTriangle");
  WriteValueJson(json, *byTriangle, solution);
  json.Key("bySystem");
  WriteValueJson(json, *bySystem, solution);
  json.EndObject();
}

// A whole number or null for 0.
void IntegerOrNull(TJsonWriter& json, long long value) {
  if (value == 0) {
    json.Null();
  } else {
    json.Integer(value);
  }
}

constexpr std::string_view kHtmlHead = R"(<!DOCTYPE html>
<html lang="cs">
<head>
<meta charset="utf-8">
<title>Kontrola práce — Gaussova eliminační metoda</title>
<style>
@page { size: A4; margin: 15mm; }
body { font-family: "DejaVu Sans", Arial, sans-serif; font-size: 11pt; color: #000;
       background: #fff; max-width: 180mm; margin: 0 auto; }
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
@media print { table.matrix td.wrong { -webkit-print-color-adjust: exact; print-color-adjust: exact; } }
</style>
</head>
<body>
<h1>Kontrola práce — Gaussova eliminační metoda</h1>
)";

std::string HtmlMatrix(const TWorkMatrix& cells, int pivotRow, int pivotColumn, int wrongRow,
                       int wrongColumn) {
  std::string html = "<table class=\"matrix\">\n";
  for (int i = 0; i < 4; ++i) {
    html += "<tr>";
    for (int c = 0; c < 5; ++c) {
      std::string classes = c == 4 ? "rhs" : "";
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

void WriteWorkText(std::ostream& out, const TWorkReport& report) {
  std::string text = "Kontrola práce " + VisibleText(report.Name) + "\n";
  text += "Zadaná soustava (" + Place(report, report.SystemLine) + ")\n";
  for (const TStageCheck& stage : report.Stages) {
    text += StageTitle(stage) + " (" + Place(report, stage.Line) +
            "): " + (stage.Correct ? "správně" : "chyba") + "\n";
    for (const std::string& line : StageLines(stage))
      text += "  " + line + "\n";
  }
  if (report.SolutionByTriangle) {
    text += "Řešení (" + Place(report, report.SolutionLine) + ")\n";
    for (const std::string& line :
         ValueLines(report.SolutionByTriangle, report.SolutionBySystem, true))
      text += "  " + line + "\n";
  }
  if (report.DeterminantByTriangle) {
    text += "Determinant matice soustavy (" + Place(report, report.DeterminantLine) + ")\n";
    for (const std::string& line :
         ValueLines(report.DeterminantByTriangle, report.DeterminantBySystem, false))
      text += "  " + line + "\n";
  }
  text += report.AllCorrect() ? "Výsledek: vše správně\n" : "Výsledek: v práci jsou chyby\n";
  out << text;
}

void WriteWorkJson(std::ostream& out, const TWorkReport& report) {
  std::string text;
  TJsonWriter json(text);
  json.BeginObject();
  json.Key("work");
  JsonText(json, report.Name);
  json.Key("correct");
  json.Bool(report.AllCorrect());
  json.Key("stages");
  json.BeginArray();
  for (const TStageCheck& stage : report.Stages) {
    json.BeginObject();
    json.Key("kind");
    json.String(stage.ExchangeOnly ? "exchange" : (stage.Column == 4 ? "extra" : "step"));
    json.Key("column");
    json.Integer(stage.Column);
    json.Key("line");
    json.Integer(stage.Line);
    json.Key("correct");
    json.Bool(stage.Correct);
    if (stage.Column != 4) {
      json.Key("pivotRow");
      json.Integer(stage.PivotRow);
      json.Key("exchangedWith");
      IntegerOrNull(json, stage.ExchangedWith);
      json.Key("ruleRow");
      IntegerOrNull(json, stage.RuleRow);
      json.Key("pivotDiffersFromRule");
      json.Bool(stage.PivotRow != stage.RuleRow);
    }
    json.Key("error");
    WriteErrorJson(json, stage.Error, true, false);
    json.EndObject();
  }
  json.EndArray();
  json.Key("systemRank");
  json.Integer(report.SystemRank);
  json.Key("regularDiagonal");
  json.Bool(report.RegularDiagonal);
  json.Key("solution");
  WriteValuePairJson(json, report.SolutionByTriangle, report.SolutionBySystem, true);
  json.Key("determinant");
  WriteValuePairJson(json, report.DeterminantByTriangle, report.DeterminantBySystem, false);
  json.EndObject();
  text += '\n';
  out << text;
}

void WriteWorkHtml(std::ostream& out, const TWork& work, const TWorkReport& report) {
  std::string html(kHtmlHead);
  html += "<p>Práce: " + EscapeHtml(report.Name) + "</p>\n";
  html += "<section class=\"stage\">\n<h2>Zadaná soustava</h2>\n";
  html += HtmlMatrix(work.Matrices[0].Cells, 0, 0, 0, 0);
  html += "</section>\n";
  for (std::size_t s = 0; s < report.Stages.size(); ++s) {
    const TStageCheck& stage = report.Stages[s];
    const TWorkMatrix& cells = work.Matrices[s + 1].Cells;
    html += "<section class=\"stage\">\n<h2>" + EscapeHtml(StageTitle(stage)) + ": " +
            Verdict(stage.Correct) + "</h2>\n";
    const bool zeroPivot = stage.Error && stage.Error->Slip == TSlip::slZeroPivot;
    const int wrongRow = stage.Error && !zeroPivot ? stage.Error->Row : 0;
    const int wrongColumn = stage.Error && !zeroPivot ? stage.Error->Column : 0;
    html += HtmlMatrix(cells, stage.ExchangeOnly || stage.Column == 4 ? 0 : stage.Column,
                       stage.Column, wrongRow, wrongColumn);
    html += HtmlList(StageLines(stage));
    html += "</section>\n";
  }
  const auto values = [&](const char* title, const std::optional<TValueCheck>& byTriangle,
                          const std::optional<TValueCheck>& bySystem, bool solution,
                          const std::string& written) {
    html += "<section class=\"stage\">\n<h2>" + std::string(title) + ": " +
            Verdict(byTriangle->Correct && bySystem->Correct) + "</h2>\n";
    html += "<p>Napsáno: " + EscapeHtml(written) + "</p>\n";
    html += HtmlList(ValueLines(byTriangle, bySystem, solution));
    html += "</section>\n";
  };
  if (work.Solution) {
    std::string written;
    for (const TWorkCell& cell : *work.Solution)
      written += (written.empty() ? "" : "; ") + cell.Text;
    values("Řešení", report.SolutionByTriangle, report.SolutionBySystem, true, written);
  }
  if (work.Determinant) {
    values("Determinant matice soustavy", report.DeterminantByTriangle, report.DeterminantBySystem,
           false, work.Determinant->Text);
  }
  html += "<p class=\"verdict\">Výsledek: " +
          std::string(report.AllCorrect() ? "<span class=\"ok\">vše správně</span>"
                                          : "<span class=\"bad\">v práci jsou chyby</span>") +
          "</p>\n</body>\n</html>\n";
  out << html;
}

}  // namespace gauss::batch
