// An output stream onto a file descriptor that remembers why a write failed,
// so that every command can say "cannot write the output: No space left on
// device" and end with the status of a failed write.
#pragma once

#include <array>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>

namespace gauss::batch {

// Buffers 64 KiB and writes with write(2), again after EINTR and after a
// short write. After the first write that fails it takes nothing more
// (the stream goes bad) and keeps that write's errno.
class TFileStreamBuffer : public std::streambuf {
 public:
  explicit TFileStreamBuffer(int fd) noexcept;
  TFileStreamBuffer(const TFileStreamBuffer&) = delete;
  TFileStreamBuffer& operator=(const TFileStreamBuffer&) = delete;
  // The errno of the write that failed; 0 while none has.
  int Error() const noexcept { return error_; }

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* bytes, std::streamsize count) override;
  int sync() override;

 private:
  bool WriteOut(const char* bytes, std::size_t count) noexcept;
  bool Drain() noexcept;

  int fd_;
  int error_ = 0;
  std::array<char, 1 << 16> buffer_;
};

// A std::ostream onto fd; the caller keeps the descriptor. Its destructor
// does not flush: the command flushes and asks WriteFailure.
class TFileStream : public std::ostream {
 public:
  explicit TFileStream(int fd);
  int Error() const noexcept { return buffer_.Error(); }

 private:
  TFileStreamBuffer buffer_;
};

// Flushes out and says why it could not be written ("No space left on
// device", in the user's language: ErrorText in core/messages.h); empty when
// everything was written. For a TFileStream the reason is its failed write's;
// for another stream, strerror of errno as the failed operation left it.
// Throws nothing but std::bad_alloc, for the text.
std::string WriteFailure(std::ostream& out);

// Whether WriteFailure's reason is a closed pipe (EPIPE: the reader has
// gone, as head does when it has its lines), which every command meets
// quietly with the status of a failed write.
bool ClosedPipe(std::string_view failure) noexcept;

}  // namespace gauss::batch
