// Reading systems for the batch tool: bytes from a file or a pipe, split into
// lines, checked to be UTF-8, cut into tab-separated cells and gathered four
// lines to a system. Every fault names the input and the line it is on.
//
// Nothing here knows numbers: a cell is handed on exactly as it stands, spaces
// included, and converted later exactly as a grid cell would be.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/utf8.h"

namespace gauss::batch {

// The five cell texts of each of the four equations: the coefficients of the
// four unknowns, then the right-hand side. Rows and cells count from 0.
using TSystemCells = std::array<std::array<std::string, 5>, 4>;

// Malformed or unreadable input. What() is "<input>:<line>: <problem>", or
// "<input>: <problem>" when no line is concerned.
class TInputError : public std::runtime_error {
 public:
  TInputError(std::string input, long line, std::string problem);
  const std::string& Input() const { return input_; }
  long Line() const { return line_; }  // from 1; 0 when no line is concerned
  const std::string& Problem() const { return problem_; }

 private:
  std::string input_;
  long line_;
  std::string problem_;
};

// Where the bytes come from.
class TByteSource {
 public:
  virtual ~TByteSource() = default;
  // Reads up to size bytes (size > 0) into buffer and returns how many; 0 only
  // at the end of the input. Throws std::system_error when reading fails.
  virtual std::size_t Read(char* buffer, std::size_t size) = 0;
};

// An open file descriptor, read with read(2); the caller keeps it and closes it.
class TFileSource : public TByteSource {
 public:
  explicit TFileSource(int fd) : fd_(fd) {}
  std::size_t Read(char* buffer, std::size_t size) override;

 private:
  int fd_;
};

// Bytes held in memory, handed out at most chunk bytes a call, so that tests
// and fuzzers can cut the input at every place a pipe might.
class TStringSource : public TByteSource {
 public:
  explicit TStringSource(std::string_view bytes, std::size_t chunk = 65536)
      : bytes_(bytes), chunk_(chunk) {}
  std::size_t Read(char* buffer, std::size_t size) override;

 private:
  std::string_view bytes_;
  std::size_t chunk_;
};

// How the cells of a line are separated. ifTsv: by TAB. ifCsv: by a
// delimiter, with RFC 4180 quoting. ifAuto: decided for each input from its
// first non-empty line.
enum class TInputFormat { ifAuto, ifTsv, ifCsv };

struct TReaderOptions {
  TInputFormat Format = TInputFormat::ifAuto;
  // The CSV delimiter, ';' or ','; nullopt: detected from the first
  // non-empty line of each input.
  std::optional<char> Delimiter;
};

// Systems from one input, in order. A line ends at LF or at the end of the
// input; one CR just before its end is dropped. Empty lines between systems
// are skipped. Every other line must be UTF-8 and hold exactly five cells
// separated by TAB, and four such lines in a row make a system. Memory is one
// read buffer and the longest line, however long the input.
class TSystemReader {
 public:
  // name is used in messages only.
  TSystemReader(TByteSource& source, std::string name, TReaderOptions options = {});

  // Fills cells with the next system and returns true; returns false at the
  // end of the input. Throws TInputError for a line that is not UTF-8 or does
  // not hold five cells, for an empty line or the end of the input inside a
  // system, and for a failed read; after that it returns false.
  bool Next(TSystemCells& cells);

  // The line on which the system last returned by Next begins, from 1.
  long FirstLine() const { return firstLine_; }
  const std::string& Name() const { return name_; }

 private:
  bool NextLine();
  [[noreturn]] void Fail(long line, std::string problem);

  TByteSource& source_;
  std::string name_;
  TReaderOptions options_;
  std::vector<char> buffer_;
  std::size_t begin_ = 0;  // unread bytes are buffer_[begin_, end_)
  std::size_t end_ = 0;
  bool atEnd_ = false;
  bool failed_ = false;
  std::string line_;
  long lineNumber_ = 0;
  long firstLine_ = 0;
};

}  // namespace gauss::batch
