/*
 * Turns a byte source into systems of four equations with five cell texts each. Next drives the
 * work: NextLine gathers a line from the buffer, which is then trimmed, checked as UTF-8, passed
 * over if it is a comment, an empty row or the header, and otherwise split, reduced to five cells
 * and stored. The steps share line_, and the spans in all_ are offsets into it, so line_ must not
 * change between SplitAll and TakeCells. Format, delimiter and header are settled once per input.
 * Bad input leaves through Fail, which throws and ends the reading.
 */
#include "batch/system_reader.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <system_error>

#include "core/number_grammar.h"
#include "core/utf8.h"

namespace gauss::batch {

namespace {

constexpr std::size_t kBufferSize = 65536;

// A line or a cell that took more than this much memory gives it back once it
// has been used, so that one long line does not keep its memory for the rest
// of the run.
constexpr std::size_t kGiveBackBytes = 65536;

// A line of 0 or less means that the problem belongs to no particular line, and only the input is
// named.
std::string Located(const std::string& input, long line, const std::string& problem) {
  if (line <= 0) return input + ": " + problem;
  return input + ":" + std::to_string(line) + ": " + problem;
}

// Columns in messages count bytes from 1, not characters: offset 0 is column 1.
std::string Column(std::size_t offset) {
  return std::to_string(offset + 1);
}

// Makes cell hold text, with each doubled quote taken as one when quoted.
// A cell that grew past kGiveBackBytes first gives its memory back unless it
// needs as much again.
void AssignCell(std::string& cell, std::string_view text, bool quoted) {
  if (cell.capacity() > kGiveBackBytes && text.size() <= kGiveBackBytes) std::string().swap(cell);
  if (!quoted) {
    cell.assign(text);
    return;
  }
  cell.clear();
  for (;;) {
    const std::size_t quote = text.find('"');
    if (quote == std::string_view::npos) break;
    // Keeps the first quote of a pair and steps over the second: a""b first gives a" and then b,
    // so the cell holds a"b. Text that came from SplitAll has no single quote left in it, which is
    // what makes quote + 2 a valid step.
    cell.append(text.substr(0, quote + 1));
    text.remove_prefix(quote + 2);  // a quote inside a quoted cell is always doubled
  }
  cell.append(text);
}

}  // namespace

// The result is a view into line, and Next relies on that to work out how many bytes were dropped
// in front. At most one '\r' is removed, the one of a CRLF line end.
std::string_view LineText(std::string_view line, bool firstOfInput) noexcept {
  if (firstOfInput && line.starts_with(kByteOrderMark)) line.remove_prefix(kByteOrderMark.size());
  if (line.ends_with('\r')) line.remove_suffix(1);
  return line;
}

// A leading '#' marks a comment unless the first cell is a spreadsheet error code: "#N/A" followed
// by a tab and numbers is a row of data. The cell ends at any of the three delimiters because Next
// asks this before the format is decided.
bool IsCommentLine(std::string_view text) noexcept {
  if (!text.starts_with('#')) return false;
  const std::string_view cell = text.substr(0, text.find_first_of("\t;,"));
  for (const std::string_view code :
       {"#N/A", "#DIV/0!", "#VALUE!", "#REF!", "#NAME?", "#NUM!", "#NULL!"}) {
    const bool quoted = cell.size() == code.size() + 2 && cell.front() == '"' && cell.back() == '"';
    if (cell == code || (quoted && cell.substr(1, code.size()) == code)) return false;
  }
  return true;
}

// Accepts a number in either the point or the comma form, since the file's own separator may not
// be known yet; also adds a third form and may be null.
bool IsNumberText(std::string_view text, const TDecimalSeparator* also) noexcept {
  static const TDecimalSeparator kComma = *TDecimalSeparator::FromUtf8(",");
  static const TDecimalSeparator kPoint;
  return ScanNumberText(text, kPoint).has_value() || ScanNumberText(text, kComma).has_value() ||
         (also != nullptr && ScanNumberText(text, *also).has_value());
}

bool IsTsvHeader(std::string_view text, const TDecimalSeparator* also) noexcept {
  for (;;) {
    const std::size_t tab = text.find('\t');
    // A single number among the cells is enough to make the line data. At the last cell tab is
    // npos, and substr then takes the rest of the text.
    if (IsNumberText(text.substr(0, tab), also)) return false;
    if (tab == std::string_view::npos) return true;
    text.remove_prefix(tab + 1);
  }
}

// A row of delimiters alone, such as ";;;;", counts as empty just like a line with no characters.
bool IsEmptyRow(std::string_view text, char delimiter) noexcept {
  return text.find_first_not_of(delimiter) == std::string_view::npos;
}

TInputFormat DetectedFormat(std::string_view text) noexcept {
  // A tab outweighs the other delimiters, so decimal commas in tab-separated cells do not make a
  // file CSV. A line with none of the three is taken as TSV.
  const bool csv = text.find('\t') == std::string_view::npos &&
                   text.find_first_of(";,") != std::string_view::npos;
  return csv ? TInputFormat::ifCsv : TInputFormat::ifTsv;
}

// The base class is initialized before the members, so Located reads input and problem before they
// are moved from.
TInputError::TInputError(std::string input, long line, std::string problem)
    : std::runtime_error(Located(input, line, problem)),
      input_(std::move(input)),
      line_(line),
      problem_(std::move(problem)) {}

TInputError::TInputError(std::string input, long line, TBilingual problem)
    : TInputError(std::move(input), line, std::move(problem.English)) {
  // The local wording is kept only where it differs from the English one already in problem_.
  if (problem.Local != problem_) said_ = std::move(problem.Local);
}

// Hands out at most chunk_ bytes at a time: 7 bytes with a chunk of 3 arrive as 3, 3 and 1. The
// next call returns 0, which NextLine takes as the end.
std::size_t TStringSource::Read(char* buffer, std::size_t size) noexcept {
  const std::size_t count = std::min({size, chunk_, bytes_.size()});
  std::memcpy(buffer, bytes_.data(), count);
  bytes_.remove_prefix(count);
  return count;
}

TSystemReader::TSystemReader(TByteSource& source, std::string name, TReaderOptions options)
    : source_(source),
      name_(std::move(name)),
      format_(options.Format),
      delimiter_(options.Delimiter),
      maxLineBytes_(options.MaxLineBytes),
      buffer_(kBufferSize),
      header_(options.Header),
      numberSeparator_(options.NumberSeparator),
      columns_(std::move(options.Columns)),
      onHeader_(std::move(options.OnHeader)) {
  if (!columns_.empty() && columns_.size() != 5) {
    throw std::invalid_argument("the columns read must be five");
  }
  if (delimiter_ && *delimiter_ != ';' && *delimiter_ != ',') {
    throw std::invalid_argument("the CSV delimiter must be ';' or ','");
  }
  // Only CSV uses a delimiter. With ifAuto a given one is kept until Decide has seen a line.
  if (format_ == TInputFormat::ifTsv) delimiter_.reset();
}

// Never returns normally, and the callers count on that: after a failed check they go on as if it
// had held. Once failed_ is set, Next returns false instead of reading on from the middle of a
// broken system.
void TSystemReader::Fail(long line, TBilingual problem) {
  failed_ = true;
  std::string().swap(line_);
  throw TInputError(name_, line, std::move(problem));
}

// Appends to line_, growing it by doubling but never past maxLineBytes_.
void TSystemReader::Append(const char* from, std::size_t count) {
  const std::size_t size = line_.size();
  // Compared by subtraction so that a sum cannot overflow. The subtraction cannot wrap either,
  // because this same check keeps line_ from ever exceeding the limit.
  if (count > maxLineBytes_ - size) {
    // lineNumber_ is raised only after NextLine returns, so the line being read is the next one.
    Fail(lineNumber_ + 1,
         Bilingual("line too long: more than %1 bytes", {std::to_string(maxLineBytes_)}));
  }
  if (size + count > line_.capacity()) {
    try {
      std::string grown;
      // With a capacity of 1000 and 1200 bytes needed this reserves 2000, or 1500 if that is the
      // limit. The cap cannot fall below what is needed, as the check above has passed.
      grown.reserve(std::min(std::max(size + count, 2 * line_.capacity()), maxLineBytes_));
      grown.append(line_);
      grown.swap(line_);
    } catch (const std::bad_alloc&) {
      Fail(lineNumber_ + 1, Bilingual("line too long for the memory available: more than %1 bytes",
                                      {std::to_string(size)}));
    }
  }
  line_.append(from, count);
}

// Returns false only when the input ended before another byte was read. A final line without '\n'
// is thus still delivered, while a '\n' at the very end does not produce an extra empty line.
bool TSystemReader::NextLine() {
  if (line_.capacity() > kGiveBackBytes) std::string().swap(line_);
  line_.clear();
  bool any = false;  // a line that is only "\n" is still a line
  for (;;) {
    if (begin_ == end_) {
      if (atEnd_) break;
      try {
        end_ = source_.Read(buffer_.data(), buffer_.size());
      } catch (const std::system_error& e) {
        Fail(lineNumber_ + 1, Bilingual("cannot read: %1", {}, e.code().value()));
      }
      begin_ = 0;
      if (end_ == 0) {
        // Remembered so that the source is not read again after it has reported its end.
        atEnd_ = true;
        break;
      }
    }
    any = true;
    const char* from = buffer_.data() + begin_;
    const auto* newline = static_cast<const char*>(std::memchr(from, '\n', end_ - begin_));
    if (newline != nullptr) {
      Append(from, static_cast<std::size_t>(newline - from));
      // Steps past the '\n' but keeps the rest of the buffer for the next call.
      begin_ += static_cast<std::size_t>(newline - from) + 1;
      break;
    }
    // No line end in this block: the piece is stored and the loop reads on, so a line may span
    // many blocks.
    Append(from, end_ - begin_);
    begin_ = end_;
  }
  return any;
}

void TSystemReader::Decide() {
  if (format_ == TInputFormat::ifAuto) {
    format_ = DetectedFormat(line_);
    if (format_ == TInputFormat::ifTsv) delimiter_.reset();
  }
  if (format_ == TInputFormat::ifCsv && !delimiter_) {
    // A ';' outside quotes can only be a delimiter; a ',' may be a decimal
    // comma between ';'s.
    bool quoted = false;
    delimiter_ = ',';
    for (const char c : line_) {
      if (c == '"') {
        // A doubled quote flips the flag twice and so leaves it unchanged.
        quoted = !quoted;
      } else if (c == ';' && !quoted) {
        delimiter_ = ';';
        break;
      }
    }
  }
}

// Every cell of line_ into all_.
void TSystemReader::SplitAll() {
  all_.clear();
  const std::size_t size = line_.size();
  if (format_ != TInputFormat::ifCsv) {
    std::size_t from = 0;
    for (;;) {
      // The last cell has no tab after it; npos is brought down to size, which also ends the loop.
      // Quotes have no special meaning in this format.
      const std::size_t tab = std::min(line_.find('\t', from), size);
      all_.push_back({from, tab, false});
      if (tab == size) return;
      from = tab + 1;
    }
  }
  const char delimiter = *delimiter_;
  std::size_t pos = 0;
  for (;;) {
    TCellSpan span;
    if (pos < size && line_[pos] == '"') {
      const std::size_t open = pos++;
      for (;;) {
        pos = line_.find('"', pos);
        if (pos == std::string::npos) {
          Fail(lineNumber_, Bilingual("the quoted cell that opens at column %1 is not closed on "
                                      "its line (a cell cannot hold a line end)",
                                      {Column(open)}));
        }
        // Two quotes in a row stand for one inside the cell, so the search for the closing quote
        // goes on after them.
        if (pos + 1 < size && line_[pos + 1] == '"') {
          pos += 2;
          continue;
        }
        break;
      }
      // The span leaves out the enclosing quotes but still holds inner ones doubled; TakeCells
      // reduces them later. For "1,5";2 the first span is 1 to 4 and the second 6 to 7.
      span = {open + 1, pos, true};
      ++pos;
      if (pos < size && line_[pos] != delimiter) {
        Fail(lineNumber_, Bilingual("unexpected text after the closing double quote at column %1",
                                    {Column(pos - 1)}));
      }
    } else {
      const std::size_t start = pos;
      while (pos < size && line_[pos] != delimiter) {
        if (line_[pos] == '"') {
          Fail(lineNumber_,
               Bilingual("a double quote inside a cell that does not begin with one, at column %1",
                         {Column(pos)}));
        }
        ++pos;
      }
      span = {start, pos, false};
    }
    all_.push_back(span);
    if (pos >= size) break;
    ++pos;  // past the delimiter; a line that ends in one ends with an empty cell
  }
}

// The five cells of the line from all_: all of them, or the chosen columns.
void TSystemReader::SelectColumns(TLineCells& spans) {
  const std::size_t count = all_.size();
  if (columns_.empty()) {
    if (count != spans.size()) {
      if (format_ != TInputFormat::ifCsv) {
        Fail(lineNumber_,
             Bilingual("expected 5 tab-separated cells, found %1", {std::to_string(count)}));
      }
      Fail(lineNumber_, Bilingual("expected 5 cells separated by '%1', found %2",
                                  {std::string(1, *delimiter_), std::to_string(count)}));
    }
    std::copy(all_.begin(), all_.end(), spans.begin());
    return;
  }
  // The chosen columns count from 0, so reading columns 0, 2, 3, 4 and 7 takes at least 8 cells.
  // Further cells are ignored, and the order of columns_ decides which cell becomes which
  // coefficient.
  const std::size_t needed = *std::max_element(columns_.begin(), columns_.end()) + 1;
  if (count < needed) {
    Fail(lineNumber_, Bilingual("expected at least %1 cells for the columns read, found %2",
                                {std::to_string(needed), std::to_string(count)}));
  }
  for (std::size_t i = 0; i < spans.size(); ++i)
    spans[i] = all_[columns_[i]];
}

// What the cells of a system's line say of the file's decimal separator.
void TSystemReader::LearnSeparator(const TLineCells& spans) {
  // The first evidence settles it for the rest of the input. Until then each system line is
  // examined, since whole numbers alone say nothing.
  if (fileSeparator_ || format_ != TInputFormat::ifCsv) return;
  if (*delimiter_ == ';') {
    fileSeparator_ = ',';
    return;
  }
  static const TDecimalSeparator kComma = *TDecimalSeparator::FromUtf8(",");
  static const TDecimalSeparator kPoint;
  for (const TCellSpan& span : spans) {
    const std::string_view text = std::string_view(line_).substr(span.Begin, span.End - span.Begin);
    // Where ',' separates cells, a decimal comma can only appear inside quotes, so a quoted 1,5
    // points to the comma and an unquoted 1.5 to the point. A quoted 1.5 is not counted as
    // evidence.
    if (span.Quoted && text.find(',') != std::string_view::npos && ScanNumberText(text, kComma)) {
      fileSeparator_ = ',';
      return;
    }
    if (!span.Quoted && text.find('.') != std::string_view::npos && ScanNumberText(text, kPoint)) {
      fileSeparator_ = '.';
      return;
    }
  }
}

// Whether line_, neither empty nor a comment, is skipped as the header.
bool TSystemReader::SkipsLine() {
  if (headerDone_) return false;
  // Set before anything is examined, so only the first line with content can be the header; a
  // later line without numbers is treated as data.
  headerDone_ = true;
  if (header_ == TReaderOptions::hdNone) return false;
  if (header_ == TReaderOptions::hdAuto) {
    // Next splits the line again if it is kept. In this mode a quoting error in the header is
    // reported too, because splitting can fail.
    SplitAll();
    for (const TCellSpan& span : all_) {
      if (IsNumberText(std::string_view(line_).substr(span.Begin, span.End - span.Begin),
                       numberSeparator_ ? &*numberSeparator_ : nullptr)) {
        return false;
      }
    }
  }
  // The callback hears only of a header that was detected, not of one the options asked to skip.
  if (onHeader_ && header_ == TReaderOptions::hdAuto) onHeader_(name_, lineNumber_);
  return true;
}

void TSystemReader::TakeCells(const TLineCells& spans, std::array<std::string, 5>& row) {
  const auto text = [this](const TCellSpan& span) {
    return std::string_view(line_).substr(span.Begin, span.End - span.Begin);
  };
  if (line_.size() <= kGiveBackBytes) {
    for (std::size_t i = 0; i < spans.size(); ++i)
      AssignCell(row[i], text(spans[i]), spans[i].Quoted);
    return;
  }
  // A long line is, as a rule, one long cell: the line's own memory becomes
  // that cell, so that the long text is never held twice.
  const auto longest =
      static_cast<std::size_t>(std::max_element(spans.begin(), spans.end(),
                                                [](const TCellSpan& a, const TCellSpan& b) {
                                                  return a.End - a.Begin < b.End - b.Begin;
                                                }) -
                               spans.begin());
  // The shorter cells are copied first, while line_ still holds their text.
  for (std::size_t i = 0; i < spans.size(); ++i)
    if (i != longest) AssignCell(row[i], text(spans[i]), spans[i].Quoted);
  const TCellSpan span = spans[longest];
  std::string& cell = row[longest];
  cell.swap(line_);
  // After the swap line_ owns the cell's former memory, which is released here.
  std::string().swap(line_);
  if (span.Quoted) {
    std::size_t out = 0;
    for (std::size_t in = span.Begin; in < span.End; ++in) {
      // Compacts in place: out starts at 0 and in at least at 1, so nothing is overwritten before
      // it has been read. After a quote the extra step of in passes over its double.
      cell[out++] = cell[in];
      if (cell[in] == '"') ++in;
    }
    cell.resize(out);
  } else {
    // The end is cut before the front, because erasing first would shift span.End. In 1;abc;2 the
    // span 2 to 5 leaves 1;abc and then abc.
    cell.resize(span.End);
    cell.erase(0, span.Begin);
  }
}

// Returns false at a regular end of input and on each call after a failure. When it throws, cells
// may already hold some rows of the unfinished system.
bool TSystemReader::Next(TSystemCells& cells) {
  if (failed_) return false;
  int row = 0;
  long first = 0;
  while (NextLine()) {
    ++lineNumber_;
    const std::string_view text = LineText(line_, lineNumber_ == 1);
    // Applies the trimming to line_ itself so that later offsets start at the text. A byte order
    // mark, 1 and '\r' make 5 bytes: cut to 4, then freed of the first 3.
    const auto skipped = static_cast<std::size_t>(text.data() - line_.data());
    line_.resize(skipped + text.size());
    if (skipped > 0) line_.erase(0, skipped);
    // Comes before the comment test, so invalid bytes are reported in comments as well.
    if (const auto bad = FindInvalidUtf8(line_)) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "0x%02X", static_cast<unsigned char>(line_[*bad]));
      Fail(lineNumber_, Bilingual("invalid UTF-8 (byte %1 at column %2)", {hex, Column(*bad)}));
    }
    // Comments may stand anywhere, even between the equations of one system, and have no say in
    // the choice of format.
    if (IsCommentLine(line_)) continue;
    if (!line_.empty() &&
        (format_ == TInputFormat::ifAuto || (format_ == TInputFormat::ifCsv && !delimiter_))) {
      Decide();
    }
    if (IsEmptyRow(line_, format_ == TInputFormat::ifCsv ? *delimiter_ : '\t')) {
      // Empty rows may separate systems but not interrupt one.
      if (row == 0) continue;
      Fail(lineNumber_, Bilingual("incomplete system: an empty line after %1 of its 4 equations "
                                  "(the system begins at line %2)",
                                  {std::to_string(row), std::to_string(first)}));
    }
    if (SkipsLine()) continue;
    TLineCells spans;
    SplitAll();
    SelectColumns(spans);
    LearnSeparator(spans);
    if (row == 0) first = lineNumber_;
    TakeCells(spans, cells[static_cast<std::size_t>(row)]);
    if (++row == 4) {
      firstLine_ = first;
      return true;
    }
  }
  if (row == 0) return false;
  // Reported at the line where the unfinished system begins, not at the end of the input.
  Fail(first, Bilingual("incomplete system: the input ends after %1 of its 4 equations",
                        {std::to_string(row)}));
}

}  // namespace gauss::batch
