// Reading systems for the batch tool: bytes from a file or a pipe, split into
// lines, checked to be UTF-8, cut into cells (tab-separated, or CSV as a
// spreadsheet saves it) and gathered four lines to a system. Every fault names
// the input and the line it is on.
//
// A cell is handed on exactly as it stands, spaces included, and converted
// later exactly as a grid cell would be. The reader looks at numbers only to
// tell a header from a system's line and to see which decimal separator a CSV
// file uses (FileSeparator).
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "batch/system_cells.h"
#include "core/decimal_separator.h"
#include "core/messages.h"
#include "core/names.h"

namespace gauss::batch {

// Malformed or unreadable input. What() is "<input>:<line>: <problem>", or
// "<input>: <problem>" when no line is concerned.
class TInputError : public std::runtime_error {
 public:
  // Allocates the message; throws nothing but std::bad_alloc. The problem is
  // said as it is given, in every language.
  TInputError(std::string input, long line, std::string problem);
  // The problem in English (Problem) and in the user's language (Said).
  TInputError(std::string input, long line, TBilingual problem);
  const std::string& Input() const noexcept { return input_; }
  long Line() const noexcept { return line_; }  // from 1; 0 when no line is concerned
  // In English, for a report, which is the same in every language.
  const std::string& Problem() const noexcept { return problem_; }
  // In the user's language, for standard error.
  const std::string& Said() const noexcept { return said_.empty() ? problem_ : said_; }

 private:
  std::string input_;
  long line_;
  std::string problem_;
  std::string said_;  // empty: the same as problem_
};

// Where the bytes come from.
class TByteSource {
 public:
  virtual ~TByteSource() = default;
  // Reads up to size bytes (size > 0) into buffer and returns how many; 0 only
  // at the end of the input. Throws std::system_error when reading fails.
  virtual std::size_t Read(char* buffer, std::size_t size) = 0;
  // The cell format the source itself fixes, whatever the options say (a
  // workbook's sheet, made into tab-separated text); none: as the options
  // say.
  virtual bool TabSeparated() const noexcept { return false; }
  // Whether a Read now would return without waiting (bytes or the end are
  // there), so that a reader need not write out what it has before it
  // reads on. false (the default) is always safe.
  virtual bool Ready() const noexcept { return false; }
};

// Bytes held in memory, handed out at most chunk bytes a call, so that tests
// and fuzzers can cut the input at every place a pipe might.
class TStringSource : public TByteSource {
 public:
  // bytes stay the caller's; chunk > 0.
  explicit TStringSource(std::string_view bytes, std::size_t chunk = 65536) noexcept
      : bytes_(bytes), chunk_(chunk) {}
  // Neither throws nor allocates.
  std::size_t Read(char* buffer, std::size_t size) noexcept override;
  // Bytes in memory never wait.
  bool Ready() const noexcept override { return true; }

 private:
  std::string_view bytes_;
  std::size_t chunk_;
};

// How the cells of a line are separated. ifTsv: by TAB, with no quoting.
// ifCsv: by a delimiter, with the quoting of RFC 4180. ifAuto: decided for
// each input by its first non-empty line: CSV when that line holds no TAB
// but a ';' or a ',', TSV otherwise.
enum class TInputFormat { ifAuto, ifTsv, ifCsv };

// The formats' names on gauss4's command line.
inline constexpr TName<TInputFormat> kInputFormatNames[] = {
    {"auto", TInputFormat::ifAuto}, {"tsv", TInputFormat::ifTsv}, {"csv", TInputFormat::ifCsv}};

// The UTF-8 byte-order mark that spreadsheets write at the start of a file.
inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// What the reader takes of a line (its LF already cut off): line without one
// CR at its end and, when it is the first line of its input, without a
// byte-order mark at its start. Neither throws nor allocates.
std::string_view LineText(std::string_view line, bool firstOfInput) noexcept;

// The format ifAuto decides on, ifCsv or ifTsv as above, when text (as
// LineText gives it) is the first non-empty line of an input. Neither throws
// nor allocates.
TInputFormat DetectedFormat(std::string_view text) noexcept;

// Whether text (as LineText gives it) is a comment line: one that begins with
// '#', unless its first cell is a spreadsheet's error code (#N/A, #DIV/0!,
// #VALUE!, #REF!, #NAME?, #NUM!, #NULL!), which is a cell of a system that
// must not vanish. Neither throws nor allocates.
bool IsCommentLine(std::string_view text) noexcept;

// Whether text, the part of a line that is one cell, is a number text with
// the full stop, the comma or also (where given) the run's separator as the
// separator (ScanNumberText). Neither throws nor allocates.
bool IsNumberText(std::string_view text, const TDecimalSeparator* also = nullptr) noexcept;

// Whether a TSV line is a header when it is the first line of its input that
// is neither empty nor a comment: none of its cells is a number text (with
// also as IsNumberText takes it).
bool IsTsvHeader(std::string_view text, const TDecimalSeparator* also = nullptr) noexcept;

// Whether a line (as LineText gives it) of a decided format is an empty row:
// nothing, or nothing but the delimiter (TAB for TSV), as a spreadsheet
// saves a row of empty cells. Neither throws nor allocates.
bool IsEmptyRow(std::string_view text, char delimiter) noexcept;

// The longest line the reader accepts by default, in bytes, its LF not
// counted: room for a cell of 100 MB and more, while no input, not even one
// without any line end, makes the reader hold more than twice this (the old
// and the new buffer while the line grows for the last time).
inline constexpr std::size_t kMaxLineBytes = std::size_t{128} << 20;  // 128 MiB

struct TReaderOptions {
  TInputFormat Format = TInputFormat::ifAuto;
  // The CSV delimiter, ';' or ','; nullopt: detected from the first
  // non-empty line of each input (';' when that line holds one outside
  // quotes, ',' otherwise). Not used for TSV.
  std::optional<char> Delimiter = std::nullopt;
  // The longest line accepted, in bytes, its LF not counted.
  std::size_t MaxLineBytes = kMaxLineBytes;
  // The header: the first line of each input that is neither empty nor a
  // comment, skipped. hdAuto: that line is a header when none of its cells is
  // a number text (IsNumberText); hdFirstLine: it always is; hdNone: there is
  // none.
  enum THeader { hdAuto, hdFirstLine, hdNone };
  THeader Header = hdAuto;
  // The run's decimal separator, which hdAuto's number texts may have too
  // (a file written with U+066B is no header); nullopt: "." and "," only.
  std::optional<TDecimalSeparator> NumberSeparator = std::nullopt;
  // The columns (from 0) that hold a line's five cells, in this order; the
  // line may hold more cells, which are not read. Empty: a line holds exactly
  // five cells.
  std::vector<std::size_t> Columns = {};
  // Told the input's name and the line of each header that hdAuto found.
  std::function<void(const std::string& input, long line)> OnHeader = nullptr;
};

// Systems from one input, in order. A line ends at LF or at the end of the
// input; one CR just before its end is dropped, and a UTF-8 byte-order mark
// at the start of the input is skipped. Empty lines (and rows of empty cells,
// IsEmptyRow) between systems are skipped, comment lines (IsCommentLine)
// anywhere, and a header line as the options say. Every other line must be
// UTF-8 and hold exactly five cells (or the columns the options name), and
// four such lines in a row make a system.
//
// TSV: the cells are separated by TAB and taken exactly as they stand.
// CSV: the cells are separated by the delimiter; a cell that begins with a
// double quote is quoted: it ends at the next lone double quote, which must
// be followed by the delimiter or the line's end, and each doubled quote in
// it stands for one. Delimiters, TABs and a CR inside a quoted cell belong
// to it; a line end does not: a quoted cell still open at the end of its
// line is an input error, since no cell of a system can hold a line end. A
// double quote inside an unquoted cell is an input error. A line of nothing
// but delimiters (a spreadsheet's empty row) counts as an empty line.
//
// Memory is one read buffer, the longest line (at most MaxLineBytes) and
// the cells; after a line or a cell of more than 64 KiB the memory it took
// is given back, at the latest when the next system is read.
class TSystemReader {
 public:
  // name is used in messages only. Throws std::invalid_argument for a
  // delimiter other than ';' or ','; allocates the read buffer of 64 KiB
  // (std::bad_alloc).
  TSystemReader(TByteSource& source, std::string name, TReaderOptions options = {});

  // Fills cells with the next system and returns true; returns false at the
  // end of the input. Throws TInputError for a line that is not UTF-8, is
  // longer than MaxLineBytes, is not valid CSV or does not hold five cells,
  // for an empty line or the end of the input inside a system, and for a
  // failed read; after that it returns false. A line that outgrows the
  // memory is a TInputError too; std::bad_alloc comes only from the cells
  // and the messages. Lines and cells of up to 64 KiB cost no allocation
  // once their storage has grown to their size.
  bool Next(TSystemCells& cells);

  // The line on which the system last returned by Next begins, from 1.
  long FirstLine() const noexcept { return firstLine_; }
  const std::string& Name() const noexcept { return name_; }

  // The format of this input: ifTsv or ifCsv once its first non-empty line
  // has been read (or from the start when the options fix it), ifAuto before.
  TInputFormat Format() const noexcept { return format_; }
  // The CSV delimiter in use: the given one, or the detected one once the
  // first non-empty line has been read; nullopt before, and for TSV.
  std::optional<char> Delimiter() const noexcept { return delimiter_; }
  // The decimal separator the file says it uses, '.' or ',', as far as the
  // systems read so far tell: a ';'-delimited file uses the comma (a
  // spreadsheet saves ';' where its decimal separator is the comma); in a
  // ','-delimited one, the first cell that is a number text only with the
  // comma and is quoted says the comma, the first unquoted one that holds a
  // full stop and is a number text says the full stop. None for TSV and
  // while no cell has said it.
  std::optional<char> FileSeparator() const noexcept { return fileSeparator_; }

 private:
  // Where one cell lies in line_: its bytes [Begin, End), and whether doubled
  // quotes in them stand for one (a quoted CSV cell, its quotes left out).
  struct TCellSpan {
    std::size_t Begin;
    std::size_t End;
    bool Quoted;
  };
  using TLineCells = std::array<TCellSpan, 5>;

  bool NextLine();
  bool SkipsLine();
  void SplitAll();
  void SelectColumns(TLineCells& spans);
  void LearnSeparator(const TLineCells& spans);
  void Append(const char* from, std::size_t count);
  void Decide();
  void TakeCells(const TLineCells& spans, std::array<std::string, 5>& row);
  [[noreturn]] void Fail(long line, TBilingual problem);

  TByteSource& source_;
  std::string name_;
  TInputFormat format_;
  std::optional<char> delimiter_;
  std::size_t maxLineBytes_;
  std::vector<char> buffer_;
  std::size_t begin_ = 0;  // unread bytes are buffer_[begin_, end_)
  std::size_t end_ = 0;
  bool atEnd_ = false;
  bool failed_ = false;
  std::string line_;
  long lineNumber_ = 0;
  long firstLine_ = 0;
  TReaderOptions::THeader header_;
  std::optional<TDecimalSeparator> numberSeparator_;
  std::vector<std::size_t> columns_;
  std::function<void(const std::string&, long)> onHeader_;
  bool headerDone_ = false;     // the first line that could be a header has been read
  std::vector<TCellSpan> all_;  // every cell of the line, for the columns and the header
  std::optional<char> fileSeparator_;
};

}  // namespace gauss::batch
