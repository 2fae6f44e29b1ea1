#include "batch/report.h"

#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "batch/protocol.h"
#include "core/utf8.h"

namespace gauss::batch {

namespace {

using TJson = nlohmann::ordered_json;  // members in the order they are set

template <std::size_t N>
TJson Texts(const std::array<std::string, N>& texts) {
  TJson array = TJson::array();
  array.get_ref<TJson::array_t&>().reserve(N);
  for (const std::string& text : texts)
    array.push_back(text);
  return array;
}

// A cell's text comes back in a conversion message, and a separator may be
// any character: on a terminal a control character in them could move the
// cursor, clear the screen or retitle the window. The report shows each C0
// control and DEL as its picture (TAB as U+2409, ESC as U+241B) and each C1
// control as U+FFFD; everything else stays as it is.
void AppendVisible(std::string& out, std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x20 || byte == 0x7F) {
      AppendUtf8(out, byte == 0x7F ? char32_t{0x2421} : char32_t{0x2400} + byte);
    } else if (byte == 0xC2 && i + 1 < text.size() &&
               static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
               static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
      out += "\uFFFD";
      ++i;
    } else {
      out += text[i];
    }
  }
}

// Columns on a terminal: a number text is ASCII apart from the separator,
// which may take several UTF-8 bytes but stands for one character, and each
// picture stands for one character too.
void AppendPadded(std::string& out, std::string_view text, std::size_t width) {
  const std::size_t used = CountCharacters(text);
  if (used < width) out.append(width - used, ' ');
  AppendVisible(out, text);
}

constexpr std::string_view kIndent = "  ";

// Four rows of four coefficients and a right side, each column right-aligned.
void AppendMatrix(std::string& text, const std::array<std::array<std::string, 4>, 4>& matrix,
                  const std::array<std::string, 4>& rightSide) {
  std::array<std::size_t, 5> widths{};
  for (std::size_t row = 0; row < 4; ++row) {
    for (std::size_t column = 0; column < 4; ++column)
      widths[column] = std::max(widths[column], CountCharacters(matrix[row][column]));
    widths[4] = std::max(widths[4], CountCharacters(rightSide[row]));
  }
  for (std::size_t row = 0; row < 4; ++row) {
    text += kIndent;
    for (std::size_t column = 0; column < 4; ++column) {
      if (column > 0) text += "  ";
      AppendPadded(text, matrix[row][column], widths[column]);
    }
    text += " | ";
    AppendPadded(text, rightSide[row], widths[4]);
    text += '\n';
  }
}

void AppendSteps(std::string& text, const TSolverSteps& steps) {
  for (const TColumnStep& step : steps.Columns) {
    const std::string k = std::to_string(step.Column);
    text += "Krok " + k + ": sloupec " + k;
    if (step.PivotRow == 0) {
      text += ", žádný použitelný pivot: výpočet se zastavil\n";
    } else if (step.ExchangedWith != 0) {
      text += ", výměna řádků " + k + " a " + std::to_string(step.ExchangedWith) + "\n";
    } else {
      text += ", pivot v řádku " + k + "\n";
    }
    for (std::size_t i = 0; i < step.Multipliers.size(); ++i) {
      text += kIndent;
      text += "násobitel řádku " + std::to_string(step.Column + 1 + static_cast<int>(i)) + ": ";
      AppendVisible(text, step.Multipliers[i]);
      text += '\n';
    }
    AppendMatrix(text, step.Matrix, step.RightSide);
  }
  if (!steps.BackSubstitution.empty()) {
    text += "Zpětný chod\n";
    for (std::size_t i = 0; i < steps.BackSubstitution.size(); ++i) {
      text += kIndent;
      text += "x" + std::to_string(4 - i) + " = ";
      AppendVisible(text, steps.BackSubstitution[i]);
      text += '\n';
    }
  }
}

void AppendExact(std::string& text, const TExactReport& exact) {
  text += "Přesné řešení\n";
  text += kIndent;
  std::string inexact;
  for (std::size_t row = 0; row < 4; ++row) {
    for (std::size_t cell = 0; cell < 5; ++cell) {
      if (exact.InputExact[row][cell]) continue;
      if (!inexact.empty()) inexact += ", ";
      inexact += "rovnice " + std::to_string(row + 1) +
                 (cell < 4 ? " u x" + std::to_string(cell + 1) : std::string(" pravá strana"));
    }
  }
  text += inexact.empty() ? "zadaná čísla uložena přesně\n"
                          : "zadaná čísla uložena nepřesně: " + inexact + "\n";
  text += kIndent;
  text += "hodnost " + std::to_string(exact.Rank) +
          (exact.Regular ? ", matice regulární\n" : ", matice singulární\n");
  text += kIndent;
  text += "determinant matice soustavy: ";
  AppendVisible(text, exact.Determinant);
  if (exact.DeterminantDigits)
    text += " (platné číslice: " + std::to_string(*exact.DeterminantDigits) + ")";
  text += '\n';
  if (exact.Solution) {
    for (std::size_t i = 0; i < 4; ++i) {
      text += kIndent;
      text += "x" + std::to_string(i + 1) + " = ";
      AppendVisible(text, (*exact.Solution)[i]);
      if (exact.SolutionDigits)
        text += " (platné číslice: " + std::to_string((*exact.SolutionDigits)[i]) + ")";
      text += '\n';
    }
  }
  text += kIndent;
  text += "Číslo podmíněnosti: ";
  AppendVisible(text, exact.ConditionNumber);
  text += '\n';
  if (exact.Diagnosis) {
    text += kIndent;
    text += *exact.Diagnosis;
    text += '\n';
  }
}

}  // namespace

std::string_view OutcomeName(TRunOutcome outcome) {
  switch (outcome) {
    case TRunOutcome::roCompleted:
      return "completed";
    case TRunOutcome::roStopped:
      return "stopped";
    case TRunOutcome::roError:
      return "error";
  }
  return "";
}

std::string_view StageName(TSolveStage stage) {
  switch (stage) {
    case TSolveStage::ssInput:
      return "input";
    case TSolveStage::ssElimination:
      return "elimination";
    case TSolveStage::ssBackSubstitution:
      return "back-substitution";
    case TSolveStage::ssDeterminant:
      return "determinant";
    case TSolveStage::ssDone:
      return "";
  }
  return "";
}

void WriteJsonReport(std::ostream& out, const TSystemReport& report) {
  TJson json = TJson::object();
  json.get_ref<TJson::object_t&>().reserve(10);
  json["system"] = report.Number;
  json["outcome"] = OutcomeName(report.Outcome);
  if (report.Outcome != TRunOutcome::roCompleted) json["stage"] = StageName(report.Stage);
  if (report.Message) json["message"] = *report.Message;
  if (report.Eliminated) {
    TJson matrix = TJson::array();
    matrix.get_ref<TJson::array_t&>().reserve(4);
    for (const auto& row : report.Eliminated->Matrix)
      matrix.push_back(Texts(row));
    json["eliminated"] = {{"matrix", std::move(matrix)},
                          {"rightSide", Texts(report.Eliminated->RightSide)}};
  }
  if (report.Solution) json["solution"] = Texts(*report.Solution);
  if (report.Determinant) json["determinant"] = *report.Determinant;
  if (report.Steps) {
    TJson steps = TJson::array();
    for (const TColumnStep& step : report.Steps->Columns) {
      TJson matrix = TJson::array();
      for (const auto& row : step.Matrix)
        matrix.push_back(Texts(row));
      TJson object = TJson::object();
      object["column"] = step.Column;
      object["pivotRow"] = step.PivotRow != 0 ? TJson(step.PivotRow) : TJson(nullptr);
      object["exchangedWith"] =
          step.ExchangedWith != 0 ? TJson(step.ExchangedWith) : TJson(nullptr);
      object["multipliers"] = step.Multipliers;
      object["matrix"] = std::move(matrix);
      object["rightSide"] = Texts(step.RightSide);
      steps.push_back(std::move(object));
    }
    json["steps"] = std::move(steps);
    json["backSubstitution"] = report.Steps->BackSubstitution;
  }
  if (report.Exact) {
    const TExactReport& exact = *report.Exact;
    TJson inputExact = TJson::array();
    for (const auto& row : exact.InputExact)
      inputExact.push_back(TJson(row));
    TJson object = TJson::object();
    object["inputExact"] = std::move(inputExact);
    object["rank"] = exact.Rank;
    object["regular"] = exact.Regular;
    object["determinant"] = exact.Determinant;
    object["solution"] = exact.Solution ? Texts(*exact.Solution) : TJson(nullptr);
    object["solutionDigits"] = exact.SolutionDigits ? TJson(*exact.SolutionDigits) : TJson(nullptr);
    object["determinantDigits"] =
        exact.DeterminantDigits ? TJson(*exact.DeterminantDigits) : TJson(nullptr);
    object["conditionNumber"] = exact.ConditionNumber;
    object["diagnosis"] = exact.Diagnosis ? TJson(*exact.Diagnosis) : TJson(nullptr);
    json["exact"] = std::move(object);
  }
  out << json.dump() << '\n';
}

void WriteTextReport(std::ostream& out, const TSystemReport& report, std::string_view where) {
  // The block is put together first and written at once: a million systems
  // are many small pieces, and each insertion into a stream has its cost.
  std::string text;
  text.reserve(512);
  text += "System ";
  text += std::to_string(report.Number);
  text += " (";
  text += where;
  text += "): ";
  text += OutcomeName(report.Outcome);
  if (report.Outcome != TRunOutcome::roCompleted) {
    text += " at ";
    text += StageName(report.Stage);
  }
  text += '\n';
  if (report.Message) {
    text += kIndent;
    AppendVisible(text, *report.Message);
    text += '\n';
  }

  if (report.Steps) AppendSteps(text, *report.Steps);
  if (report.Eliminated) {
    text += "Soustava po eliminaci\n";
    AppendMatrix(text, report.Eliminated->Matrix, report.Eliminated->RightSide);
  }
  if (report.Solution) {
    std::size_t width = 0;
    for (const std::string& value : *report.Solution)
      width = std::max(width, CountCharacters(value));
    text += "Řešení\n";
    for (const std::string& value : *report.Solution) {
      text += kIndent;
      AppendPadded(text, value, width);
      text += '\n';
    }
  }
  if (report.Determinant) {
    text += "determinant matice soustavy\n";
    text += kIndent;
    AppendVisible(text, *report.Determinant);
    text += '\n';
  }
  if (report.Exact) AppendExact(text, *report.Exact);
  text += '\n';
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

}  // namespace gauss::batch
