/*
 * Appends one system's report to the caller's string, either as a JSON object on its own line or
 * as an indented text block. The JSON path opens an object, lets WriteJsonMembers fill it and
 * closes it after the input location. The text path writes a header, then whichever of the three
 * results the report holds. Number cells have two routes in both formats: when PlainNumbers is set
 * they are copied through TDirectWriter, otherwise each goes through the escaping functions and is
 * measured by visible length.
 */
#include "batch/report.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>

#include "batch/visible_text.h"

namespace gauss::batch {

// Pads on the left by visible length, not by bytes: a text of 2 visible characters in width 5 gets
// 3 spaces. Text wider than width gets none and is not cut; the comparison also keeps the unsigned
// subtraction from wrapping.
void AppendPadded(std::string& out, std::string_view text, std::size_t width) {
  const std::size_t used = VisibleLength(text);
  if (used < width) out.append(width - used, ' ');
  AppendVisible(out, text);
}

void AppendNumber(std::string& out, long long value) {
  // The longest 64-bit value, -9223372036854775808, takes 20 characters, so to_chars cannot run
  // out of room and its error code need not be read. It writes no terminator; the returned pointer
  // marks the end.
  char digits[24];
  out.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

namespace {

// Writes into out through a pointer, after making room for at most `most`
// bytes at once; each fixed-size copy may touch kSlack bytes past its text.
class TDirectWriter {
 public:
  static constexpr std::size_t kSlack = 32;
  // most has to cover every byte put later, because the Put methods do not check for room. While
  // the writer lives, out is longer than its text and must not be resized elsewhere, or at_ would
  // dangle.
  TDirectWriter(std::string& out, std::size_t most) : out_(out) {
    const std::size_t start = out.size();
    out.resize(start + most + kSlack);
    at_ = out.data() + start;
  }
  // Cuts out back to the last byte written, dropping the unused room and the slack. The text is
  // therefore only complete once the writer has gone out of scope.
  ~TDirectWriter() { out_.resize(static_cast<std::size_t>(at_ - out_.data())); }
  TDirectWriter(const TDirectWriter&) = delete;
  TDirectWriter& operator=(const TDirectWriter&) = delete;

  void Put(char c) { *at_++ = c; }
  void Put(std::string_view text) {
    std::memcpy(at_, text.data(), text.size());
    at_ += text.size();
  }
  void Put(const TNumberCell& cell) { at_ = cell.CopyTo(at_); }
  void Spaces(std::size_t count) {  // count <= kSlack
    // Writes a constant number of spaces whatever count is; those beyond count are overwritten by
    // the next Put or cut off by the destructor.
    std::memset(at_, ' ', kSlack);
    at_ += count;
  }

 private:
  std::string& out_;
  char* at_;
};
// Padding within a column is at most the length of its longest text, so this bound is also what
// keeps the counts given to Spaces within kSlack.
static_assert(TNumberCell::kCapacity <= TDirectWriter::kSlack);

// plain: the texts need no escape (TSystemReport::PlainNumbers).
template <std::size_t N>
void WriteTexts(TJsonWriter& json, const std::array<TNumberCell, N>& texts, bool plain) {
  if (plain) {
    // The common case, written in one go: ["t1","t2",...].
    json.RawValue([&](std::string& out) {
      // Each cell needs its own capacity plus two quotes and a comma, and the array two brackets.
      // With no comma before the first cell, one byte is left over.
      TDirectWriter writer(out, N * (TNumberCell::kCapacity + 3) + 2);
      writer.Put('[');
      for (std::size_t i = 0; i < N; ++i) {
        if (i > 0) writer.Put(',');
        writer.Put('"');
        writer.Put(texts[i]);
        writer.Put('"');
      }
      writer.Put(']');
    });
    return;
  }
  // Here a text may need escaping, so each one goes through json.String.
  json.BeginArray();
  for (const TNumberCell& text : texts)
    json.String(text.View());
  json.EndArray();
}

// "Soustava po eliminaci" and the four rows, every column right-aligned.
void AppendEliminated(std::string& out, const TSystemReport& report) {
  // The caller must have checked that Eliminated is set, as AppendTextResults does.
  const TEliminatedTexts& eliminated = *report.Eliminated;
  std::array<std::array<std::size_t, 5>, 4> lengths;
  std::array<std::size_t, 5> widths{};
  const bool plain = report.PlainNumbers;
  for (std::size_t row = 0; row < 4; ++row) {
    for (std::size_t column = 0; column < 5; ++column) {
      const TNumberCell& cell =
          column < 4 ? eliminated.Matrix[row][column] : eliminated.RightSide[row];
      // For plain texts one byte is one terminal column, so the size is enough and the text need
      // not be scanned.
      lengths[row][column] = plain ? cell.View().size() : VisibleLength(cell.View());
      widths[column] = std::max(widths[column], lengths[row][column]);
    }
  }
  out += "Soustava po eliminaci\n";
  if (plain) {
    // The fixed part of a row is 12 bytes: indent 2, three gaps of 2, " | " 3 and the line end 1.
    // With column widths 1, 2, 3, 4 and 5 a row takes 12 + 15 = 27 bytes, and the four rows 108.
    std::size_t rowLength = kIndent.size() + 3 * 2 + 3 + 1;
    for (const std::size_t width : widths)
      rowLength += width;
    TDirectWriter writer(out, 4 * rowLength);
    for (std::size_t row = 0; row < 4; ++row) {
      writer.Put(kIndent);
      for (std::size_t column = 0; column < 5; ++column) {
        if (column == 4) {
          writer.Put(" | ");
        } else if (column > 0) {
          writer.Put("  ");
        }
        // Never negative, since widths holds the maximum of the lengths in its column.
        writer.Spaces(widths[column] - lengths[row][column]);
        writer.Put(column < 4 ? eliminated.Matrix[row][column] : eliminated.RightSide[row]);
      }
      writer.Put('\n');
    }
  } else {
    for (std::size_t row = 0; row < 4; ++row) {
      out += kIndent;
      for (std::size_t column = 0; column < 4; ++column) {
        if (column > 0) out += "  ";
        AppendPadded(out, eliminated.Matrix[row][column].View(), widths[column]);
      }
      out += " | ";
      AppendPadded(out, eliminated.RightSide[row].View(), widths[4]);
      out += '\n';
    }
  }
}

// "Řešení" and the four values, right-aligned.
void AppendSolution(std::string& out, const TSystemReport& report) {
  const std::array<TNumberCell, 4>& solution = *report.Solution;
  std::array<std::size_t, 4> lengths;
  std::size_t width = 0;
  const bool plain = report.PlainNumbers;
  for (std::size_t row = 0; row < 4; ++row) {
    lengths[row] = plain ? solution[row].View().size() : VisibleLength(solution[row].View());
    width = std::max(width, lengths[row]);
  }
  out += "Řešení\n";
  if (plain) {
    // All four values share one width, so every line has the same size: with width 6 it is 2 + 6 +
    // 1 = 9 bytes, 36 in all.
    TDirectWriter writer(out, 4 * (kIndent.size() + width + 1));
    for (std::size_t row = 0; row < 4; ++row) {
      writer.Put(kIndent);
      writer.Spaces(width - lengths[row]);
      writer.Put(solution[row]);
      writer.Put('\n');
    }
  } else {
    for (const TNumberCell& value : solution) {
      out += kIndent;
      AppendPadded(out, value.View(), width);
      out += '\n';
    }
  }
}

}  // namespace

std::string_view OutcomeName(TRunOutcome outcome) noexcept {
  switch (outcome) {
    case TRunOutcome::roCompleted:
      return "completed";
    case TRunOutcome::roStopped:
      return "stopped";
    case TRunOutcome::roError:
      return "error";
  }
  // Reached only by a value that is none of the enumerators. Leaving out a default case lets
  // compilers warn when an enumerator is added without a name here.
  return "";
}

std::string_view StageName(TSolveStage stage) noexcept {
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

void WriteJsonMembers(TJsonWriter& json, const TSystemReport& report) {
  json.Key("system");
  json.Integer(report.Number);
  json.Key("outcome");
  json.String(OutcomeName(report.Outcome));
  // A completed run has no stage to name, so the member is left out rather than written empty.
  if (report.Outcome != TRunOutcome::roCompleted) {
    json.Key("stage");
    json.String(StageName(report.Stage));
  }
  if (report.Message) {
    json.Key("message");
    json.String(*report.Message);
  }
  if (report.Hint) {
    json.Key("hint");
    json.String(*report.Hint);
  }
  if (report.Eliminated) {
    json.Key("eliminated");
    json.BeginObject();
    json.Key("matrix");
    json.BeginArray();
    for (const auto& row : report.Eliminated->Matrix)
      WriteTexts(json, row, report.PlainNumbers);
    json.EndArray();
    json.Key("rightSide");
    WriteTexts(json, report.Eliminated->RightSide, report.PlainNumbers);
    json.EndObject();
  }
  if (report.Solution) {
    json.Key("solution");
    WriteTexts(json, *report.Solution, report.PlainNumbers);
  }
  if (report.Determinant) {
    json.Key("determinant");
    json.String(report.Determinant->View());
  }
}

void WriteJsonInput(TJsonWriter& json, std::string_view input, long line) {
  json.Key("input");
  // Name and line number are joined first, so that they reach the writer as one string and any
  // escaping covers the whole value.
  std::string located(input);
  located += ':';
  char digits[24];
  located.append(digits, std::to_chars(digits, digits + sizeof digits, line).ptr);
  json.String(located);
}

void AppendJsonReport(std::string& out, const TSystemReport& report, std::string_view input,
                      long line) {
  TJsonWriter json(out);
  json.BeginObject();
  WriteJsonMembers(json, report);
  WriteJsonInput(json, input, line);
  json.EndObject();
  out += '\n';
}

void AppendTextHeader(std::string& out, const TSystemReport& report, std::string_view input,
                      long line) {
  char digits[24];
  out += "System ";
  out.append(digits, std::to_chars(digits, digits + sizeof digits, report.Number).ptr);
  out += " (";
  // The name comes from outside the program and goes through AppendVisible; the numbers and the
  // outcome's literal need no such step.
  AppendVisible(out, input);
  out += ':';
  out.append(digits, std::to_chars(digits, digits + sizeof digits, line).ptr);
  out += "): ";
  out += OutcomeName(report.Outcome);
  if (report.Outcome != TRunOutcome::roCompleted) {
    out += " at ";
    out += StageName(report.Stage);
  }
  out += '\n';
  if (report.Message) {
    out += kIndent;
    AppendVisible(out, *report.Message);
    out += '\n';
  }
  if (report.Hint) {
    out += kIndent;
    out += "hint: ";
    AppendVisible(out, *report.Hint);
    out += '\n';
  }
}

// The three results are tested separately, so a run that stopped early still shows those it had
// reached.
void AppendTextResults(std::string& out, const TSystemReport& report) {
  if (report.Eliminated) AppendEliminated(out, report);
  if (report.Solution) AppendSolution(out, report);
  if (report.Determinant) {
    out += "determinant matice soustavy\n";
    out += kIndent;
    AppendVisible(out, report.Determinant->View());
    out += '\n';
  }
}

void AppendTextReport(std::string& out, const TSystemReport& report, std::string_view input,
                      long line) {
  AppendTextHeader(out, report, input, line);
  AppendTextResults(out, report);
  out += '\n';
}

}  // namespace gauss::batch
