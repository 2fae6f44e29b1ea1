#include "batch/system_reader.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <unistd.h>

namespace gauss::batch {

namespace {

constexpr std::size_t kBufferSize = 65536;

std::string Located(const std::string& input, long line, const std::string& problem) {
  if (line <= 0) return input + ": " + problem;
  return input + ":" + std::to_string(line) + ": " + problem;
}

}  // namespace

TInputError::TInputError(std::string input, long line, std::string problem)
    : std::runtime_error(Located(input, line, problem)),
      input_(std::move(input)),
      line_(line),
      problem_(std::move(problem)) {}

std::size_t TFileSource::Read(char* buffer, std::size_t size) {
  for (;;) {
    const ssize_t got = ::read(fd_, buffer, size);
    if (got >= 0) return static_cast<std::size_t>(got);
    if (errno != EINTR) throw std::system_error(errno, std::generic_category());
  }
}

std::size_t TStringSource::Read(char* buffer, std::size_t size) {
  const std::size_t count = std::min({size, chunk_, bytes_.size()});
  std::memcpy(buffer, bytes_.data(), count);
  bytes_.remove_prefix(count);
  return count;
}

TSystemReader::TSystemReader(TByteSource& source, std::string name, TReaderOptions options)
    : source_(source), name_(std::move(name)), options_(options), buffer_(kBufferSize) {
  if (options_.Format == TInputFormat::ifCsv) {
    throw TInputError(name_, 0, "CSV input is not supported yet");
  }
}

void TSystemReader::Fail(long line, std::string problem) {
  failed_ = true;
  throw TInputError(name_, line, std::move(problem));
}

bool TSystemReader::NextLine() {
  line_.clear();
  bool any = false;  // a line that is only "\n" is still a line
  for (;;) {
    if (begin_ == end_) {
      if (atEnd_) return any;
      try {
        end_ = source_.Read(buffer_.data(), buffer_.size());
      } catch (const std::system_error& e) {
        Fail(lineNumber_ + 1, std::string("cannot read: ") + std::strerror(e.code().value()));
      }
      begin_ = 0;
      if (end_ == 0) {
        atEnd_ = true;
        return any;
      }
    }
    any = true;
    const char* from = buffer_.data() + begin_;
    const auto* newline = static_cast<const char*>(std::memchr(from, '\n', end_ - begin_));
    if (newline != nullptr) {
      line_.append(from, newline);
      begin_ += static_cast<std::size_t>(newline - from) + 1;
      return true;
    }
    line_.append(from, end_ - begin_);
    begin_ = end_;
  }
}

bool TSystemReader::Next(TSystemCells& cells) {
  if (failed_) return false;
  int row = 0;
  long first = 0;
  while (NextLine()) {
    ++lineNumber_;
    if (!line_.empty() && line_.back() == '\r') line_.pop_back();
    if (const auto bad = FindInvalidUtf8(line_)) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "0x%02X", static_cast<unsigned char>(line_[*bad]));
      Fail(lineNumber_, "invalid UTF-8 (byte " + std::string(hex) + " at column " +
                            std::to_string(*bad + 1) + ")");
    }
    if (line_.empty()) {
      if (row == 0) continue;
      Fail(lineNumber_, "incomplete system: an empty line after " + std::to_string(row) +
                            " of its 4 equations (the system begins at line " +
                            std::to_string(first) + ")");
    }
    const auto tabs = std::count(line_.begin(), line_.end(), '\t');
    if (tabs != 4) {
      Fail(lineNumber_, "expected 5 tab-separated cells, found " + std::to_string(tabs + 1));
    }
    if (row == 0) first = lineNumber_;
    std::size_t from = 0;
    for (std::string& cell : cells[static_cast<std::size_t>(row)]) {
      const std::size_t tab = std::min(line_.find('\t', from), line_.size());
      cell.assign(line_, from, tab - from);
      from = tab + 1;
    }
    if (++row == 4) {
      firstLine_ = first;
      return true;
    }
  }
  if (row == 0) return false;
  Fail(first,
       "incomplete system: the input ends after " + std::to_string(row) + " of its 4 equations");
}

}  // namespace gauss::batch
