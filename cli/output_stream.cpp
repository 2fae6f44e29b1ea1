/*
 * Collects stream output in a fixed buffer and passes it to write(2), keeping the errno of the
 * first failure. That stored error is the state the methods share: once it is set, they refuse
 * further bytes. WriteFailure flushes and then turns the error into text, which ClosedPipe can
 * compare.
 */
#include "cli/output_stream.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

#include "core/messages.h"

namespace gauss::batch {

TFileStreamBuffer::TFileStreamBuffer(int fd) noexcept : fd_(fd) {
  setp(buffer_.data(), buffer_.data() + buffer_.size());
}

bool TFileStreamBuffer::WriteOut(const char* bytes, std::size_t count) noexcept {
  while (count > 0 && error_ == 0) {
    const ssize_t written = ::write(fd_, bytes, count);
    if (written < 0) {
      // EINTR leaves error_ at 0, so the loop tries the same bytes again; another errno ends it.
      if (errno != EINTR) error_ = errno;
      continue;
    }
    bytes += written;
    count -= static_cast<std::size_t>(written);
  }
  return error_ == 0;
}

bool TFileStreamBuffer::Drain() noexcept {
  const bool written = WriteOut(pbase(), static_cast<std::size_t>(pptr() - pbase()));
  // The buffer is emptied even after a failed write; error_ keeps later output from following the
  // gap.
  setp(buffer_.data(), buffer_.data() + buffer_.size());
  return written;
}

TFileStreamBuffer::int_type TFileStreamBuffer::overflow(int_type c) {
  if (error_ != 0 || !Drain()) return traits_type::eof();
  // An eof argument asks only for the drain, and not_eof reports success without storing a
  // character.
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  *pptr() = traits_type::to_char_type(c);
  pbump(1);
  return c;
}

std::streamsize TFileStreamBuffer::xsputn(const char* bytes, std::streamsize count) {
  if (error_ != 0) return 0;
  if (count <= epptr() - pptr()) {
    std::memcpy(pptr(), bytes, static_cast<std::size_t>(count));
    pbump(static_cast<int>(count));
    return count;
  }
  // Buffered bytes go first to keep the order, then the new ones bypass the buffer. With 65000 of
  // 65536 bytes used, a piece of 1000 exceeds the 536 left and takes this path.
  if (!Drain() || !WriteOut(bytes, static_cast<std::size_t>(count))) return 0;
  return count;
}

int TFileStreamBuffer::sync() {
  return error_ == 0 && Drain() ? 0 : -1;
}

// The base is constructed before buffer_, so it starts with no buffer and gets the address once
// the member exists.
TFileStream::TFileStream(int fd) : std::ostream(nullptr), buffer_(fd) {
  rdbuf(&buffer_);
}

bool ClosedPipe(std::string_view failure) noexcept {
  return failure == std::string_view(ErrorText(EPIPE));
}

std::string WriteFailure(std::ostream& out) {
  const int before = errno;
  out.flush();
  if (out) return "";
  const auto* file = dynamic_cast<const TFileStream*>(&out);
  const int error = file != nullptr && file->Error() != 0 ? file->Error()
                    : errno != 0                          ? errno
                                                          : before;
  return ErrorText(error);
}

}  // namespace gauss::batch
