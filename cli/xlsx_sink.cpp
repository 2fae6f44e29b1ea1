/*
 * Turns a stream of CSV bytes into workbook rows. Write gathers bytes until a row is complete,
 * TakeRow splits it into cells and hands them to the sheet writer, and Close takes a last
 * unterminated row before the workbook is finished. Pieces may be cut anywhere, even inside a
 * quoted cell, because the unfinished row waits in pending_. Close has to be called after the last
 * Write, since nothing here does so on destruction.
 */
#include "cli/xlsx_sink.h"

#include <cerrno>
#include <charconv>
#include <system_error>

#include "batch/sheet_report.h"
#include "core/number_grammar.h"

namespace gauss::cli {

namespace {

// The columns that hold numbers.
bool NumberColumn(std::size_t column) {
  const std::string_view name = batch::kSheetColumns[column];
  return name == "system" || name == "determinant" || (name.size() == 2 && name[0] == 'x');
}

// text, a number as the window writes it with one of the separators, as the
// double nearest to it; nothing for another text ("INF", an empty cell).
std::optional<double> NumberOf(std::string_view text,
                               std::initializer_list<const TDecimalSeparator*> separators) {
  // Separators are tried in the order given and the first that yields a double wins, so the run's
  // own goes first.
  for (const TDecimalSeparator* separator : separators) {
    const std::optional<TNumberTextParts> parts = ScanNumberText(text, *separator);
    if (!parts) continue;
    // Rebuilds the number in the form from_chars reads whatever the locale: negative, with digits
    // "12" and "5" and exponent 0, becomes "-12.5e0". Missing integer digits become "0".
    std::string plain = parts->Negative ? "-" : "";
    plain.append(parts->IntegerDigits.empty() ? "0" : parts->IntegerDigits);
    if (!parts->FractionDigits.empty()) plain.append(".").append(parts->FractionDigits);
    plain += "e" + std::to_string(parts->Exponent);
    double value = 0;
    const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    // A value out of a double's range sets error, so the cell keeps its text instead of a wrong
    // number.
    if (error == std::errc() && end == plain.data() + plain.size()) return value;
  }
  return std::nullopt;
}

}  // namespace

TXlsxSink::TXlsxSink(const std::string& path, char delimiter, TDecimalSeparator separator)
    : writer_(path, "gauss4"), delimiter_(delimiter), separator_(std::move(separator)) {
  // system, input, outcome, stage, message, hint, x1 to x4, determinant
  writer_.Layout({8, 24, 11, 18, 40, 40, 20, 20, 20, 20, 20});
}

void TXlsxSink::Write(std::string_view bytes) {
  pending_.append(bytes);
  // A row ends at a line end outside quotes.
  std::size_t start = 0;
  // Each scan restarts at the beginning of a row, so it starts outside quotes. A doubled quote
  // inside a cell flips the flag twice and leaves it as it was.
  bool quoted = false;
  for (std::size_t i = 0; i < pending_.size(); ++i) {
    if (pending_[i] == '"') quoted = !quoted;
    if (pending_[i] == '\n' && !quoted) {
      TakeRow(std::string_view(pending_).substr(start, i - start));
      start = i + 1;
    }
  }
  // Erased only after the loop, because the rows given to TakeRow are views into pending_.
  pending_.erase(0, start);
}

void TXlsxSink::TakeRow(std::string_view row) {
  static const TDecimalSeparator kPoint;
  static const TDecimalSeparator kComma = *TDecimalSeparator::FromUtf8(",");
  cells_.clear();
  const bool header = cells_.empty() && row.starts_with(batch::kSheetColumns[0]);
  std::size_t pos = 0;
  for (;;) {
    std::string text;
    if (pos < row.size() && row[pos] == '"') {
      for (++pos; pos < row.size(); ++pos) {
        if (row[pos] == '"') {
          // Two quotes in a row stand for one: the cell "a""b" becomes a"b. A single quote ends
          // the cell.
          if (pos + 1 < row.size() && row[pos + 1] == '"') {
            text += '"';
            ++pos;
            continue;
          }
          ++pos;
          break;
        }
        text += row[pos];
      }
    } else {
      const std::size_t end = std::min(row.find(delimiter_, pos), row.size());
      text.assign(row.substr(pos, end - pos));
      pos = end;
    }
    workbook::TSheetCell cell;
    // The cells stored so far give this cell's column; columns beyond the table stay text.
    const std::size_t column = cells_.size();
    std::optional<double> number;
    if (!header && column < std::size(batch::kSheetColumns) && NumberColumn(column)) {
      number = NumberOf(text, {&separator_, &kPoint, &kComma});
    }
    if (number) {
      cell.Number = true;
      cell.Value = *number;
    } else {
      cell.Text = std::move(text);
    }
    cells_.push_back(std::move(cell));
    // The test comes before the delimiter is skipped, so "a," still gives a second, empty cell:
    // pos then equals the row's size and the loop runs once more.
    if (pos >= row.size()) break;
    ++pos;  // the delimiter
  }
  try {
    writer_.Row(cells_);
  } catch (const workbook::TXlsxError&) {
    // Callers of a TByteSink get std::system_error, the type TFileSink throws too, rather than the
    // workbook's own exception.
    throw std::system_error(EFBIG, std::generic_category());
  }
}

void TXlsxSink::Close() {
  if (!pending_.empty()) TakeRow(pending_);
  pending_.clear();
  writer_.Close();
}

}  // namespace gauss::cli
