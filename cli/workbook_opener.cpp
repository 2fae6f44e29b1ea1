/*
 * Decides by the first bytes of a regular file whether an input is a workbook, and if so serves
 * one sheet as tab-separated text from memory. All other inputs, including those that cannot be
 * opened or examined here, go on to TFileOpener::Open, which opens the path afresh and reports its
 * own errors. Failures while reading or converting a workbook leave as TInputError, so the caller
 * handles one kind of error for both routes.
 */
#include "cli/workbook_opener.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/messages.h"
#include "workbook/workbook_reader.h"

namespace gauss::cli {

namespace {

// The sheet's text, which the source owns; it fixes the format to TSV.
class TSheetSource : public batch::TByteSource {
 public:
  // text_ is declared before source_, so it is already filled when source_ is built from it.
  explicit TSheetSource(std::string text) : text_(std::move(text)), source_(text_) {}
  std::size_t Read(char* buffer, std::size_t size) override { return source_.Read(buffer, size); }
  bool TabSeparated() const noexcept override { return true; }

 private:
  std::string text_;
  batch::TStringSource source_;
};

class TDescriptor {
 public:
  explicit TDescriptor(int fd) noexcept : fd_(fd) {}
  // Closes the file on every way out of Open, exceptions included; a failed open left -1, which is
  // skipped.
  ~TDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  TDescriptor(const TDescriptor&) = delete;
  TDescriptor& operator=(const TDescriptor&) = delete;
  int Get() const noexcept { return fd_; }

 private:
  int fd_;
};

// The whole of a regular file, at most limit bytes; nothing when it is larger.
std::optional<std::string> ReadWhole(int fd, const std::string& input, std::size_t limit) {
  std::string bytes;
  char piece[1 << 16];
  for (;;) {
    const ssize_t got = ::read(fd, piece, sizeof piece);
    if (got < 0) {
      if (errno == EINTR) continue;
      throw batch::TInputError(input, 0, Bilingual("cannot read: %1", {}, errno));
    }
    if (got == 0) return bytes;
    // bytes never grows past limit, so the subtraction cannot wrap. With a limit of 100 and 90
    // bytes held, a piece of 10 is still taken and one of 11 gives nothing.
    if (static_cast<std::size_t>(got) > limit - bytes.size()) return std::nullopt;
    bytes.append(piece, static_cast<std::size_t>(got));
  }
}

}  // namespace

std::unique_ptr<batch::TByteSource> TWorkbookOpener::Open(const std::string& input) {
  if (input != "-") {
    const TDescriptor file(::open(input.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat status {};
    char head[4];
    // pread leaves the file offset at 0, so ReadWhole still gets the archive from its first byte.
    // A file shorter than four bytes fails the size comparison and is read as text.
    if (file.Get() >= 0 && ::fstat(file.Get(), &status) == 0 && S_ISREG(status.st_mode) &&
        ::pread(file.Get(), head, sizeof head, 0) == sizeof head &&
        workbook::LooksLikeZip(std::string_view(head, sizeof head))) {
      const workbook::TSheetOptions options{.Sheet = sheet_, .Separator = separator_, .Limits = {}};
      const std::optional<std::string> bytes =
          ReadWhole(file.Get(), input, options.Limits.FileBytes);
      if (!bytes) {
        throw batch::TInputError(input, 0,
                                 Bilingual("the workbook is larger than %1 bytes",
                                           {std::to_string(options.Limits.FileBytes)}));
      }
      try {
        return std::make_unique<TSheetSource>(workbook::SheetAsText(*bytes, options));
      } catch (const workbook::TWorkbookError& e) {
        // The workbook's row takes the place of the line number in the message, and both wordings
        // of the error are carried over.
        throw batch::TInputError(input, e.Row(), TBilingual{e.what(), e.Said()});
      }
    }
  }
  return TFileOpener::Open(input);
}

}  // namespace gauss::cli
