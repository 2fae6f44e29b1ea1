// The reports of the work checker: Czech text, JSON and a printable HTML page.
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "batch/visible_text.h"
#include "classroom/exercise_sheet.h"
#include "classroom/work_check.h"

namespace gauss::batch {

namespace {

using TJson = nlohmann::ordered_json;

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

TJson ErrorJson(const std::optional<TCellError>& error, bool cell) {
  if (!error) return nullptr;
  TJson json = TJson::object();
  json[cell ? "row" : "unknown"] = error->Row;
  if (cell) json["column"] = error->Column;
  json["written"] = error->Written;
  json["expected"] = error->ExpectedText;
  json["expectedRounded"] =
      error->ExpectedRounded.empty() ? TJson(nullptr) : TJson(error->ExpectedRounded);
  if (cell) {
    json["slip"] = error->Slip == TSlip::slNone ? TJson(nullptr) : TJson(SlipName(error->Slip));
    json["otherRow"] = error->OtherRow == 0 ? TJson(nullptr) : TJson(error->OtherRow);
  }
  return json;
}

TJson ValueJson(const TValueCheck& check, bool solution) {
  TJson json = TJson::object();
  json["correct"] = check.Correct;
  json["roundingOnly"] = check.RoundingOnly;
  json["problem"] = check.Problem.empty() ? TJson(nullptr) : TJson(check.Problem);
  TJson error = ErrorJson(check.Error, false);
  if (!solution && error.is_object()) error.erase("unknown");
  json["error"] = error;
  return json;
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
  TJson json = TJson::object();
  json["work"] = report.Name;
  json["correct"] = report.AllCorrect();
  TJson stages = TJson::array();
  for (const TStageCheck& stage : report.Stages) {
    TJson s = TJson::object();
    s["kind"] = stage.ExchangeOnly ? "exchange" : (stage.Column == 4 ? "extra" : "step");
    s["column"] = stage.Column;
    s["line"] = stage.Line;
    s["correct"] = stage.Correct;
    if (stage.Column != 4) {
      s["pivotRow"] = stage.PivotRow;
      s["exchangedWith"] = stage.ExchangedWith == 0 ? TJson(nullptr) : TJson(stage.ExchangedWith);
      s["ruleRow"] = stage.RuleRow == 0 ? TJson(nullptr) : TJson(stage.RuleRow);
      s["pivotDiffersFromRule"] = stage.PivotRow != stage.RuleRow;
    }
    s["error"] = ErrorJson(stage.Error, true);
    stages.push_back(std::move(s));
  }
  json["stages"] = std::move(stages);
  json["systemRank"] = report.SystemRank;
  json["regularDiagonal"] = report.RegularDiagonal;
  const auto pair = [](const std::optional<TValueCheck>& byTriangle,
                       const std::optional<TValueCheck>& bySystem, bool solution) -> TJson {
    if (!byTriangle) return nullptr;
    return {{"byTriangle", ValueJson(*byTriangle, solution)},
            {"bySystem", ValueJson(*bySystem, solution)}};
  };
  json["solution"] = pair(report.SolutionByTriangle, report.SolutionBySystem, true);
  json["determinant"] = pair(report.DeterminantByTriangle, report.DeterminantBySystem, false);
  // A file name need not be UTF-8: its other bytes become U+FFFD.
  out << json.dump(-1, ' ', false, TJson::error_handler_t::replace) << '\n';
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

int RunCheck(const std::string& path, TWorkFormat format, const TDecimalSeparator& separator,
             std::ostream& out, std::ostream& errors) {
  const bool standardInput = path == "-";
  const std::string name = standardInput ? "<stdin>" : path;
  const int fd = standardInput ? STDIN_FILENO : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    errors << "gauss4 check: " << VisibleText(name) << ": cannot open: " << std::strerror(errno)
           << '\n';
    return 2;
  }
  std::string text;
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      errors << "gauss4 check: " << VisibleText(name) << ": cannot read: " << std::strerror(errno)
             << '\n';
      if (!standardInput) ::close(fd);
      return 2;
    }
    if (got == 0) break;
    text.append(buffer, static_cast<std::size_t>(got));
    if (text.size() > (1u << 20)) break;  // ReadWork names the size
  }
  if (!standardInput) ::close(fd);
  try {
    const TWork work = ReadWork(text, name, separator);
    const TWorkReport report = CheckWork(work, separator);
    switch (format) {
      case TWorkFormat::wfText:
        WriteWorkText(out, report);
        break;
      case TWorkFormat::wfJson:
        WriteWorkJson(out, report);
        break;
      case TWorkFormat::wfHtml:
        WriteWorkHtml(out, work, report);
        break;
    }
    out.flush();
    if (!out) {
      errors << "gauss4 check: cannot write the output\n";
      return 2;
    }
    return report.AllCorrect() ? 0 : 1;
  } catch (const TInputError& e) {
    errors << "gauss4 check: " << VisibleText(e.what()) << '\n';
    return 2;
  }
}

}  // namespace gauss::batch
