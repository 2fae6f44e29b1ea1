// The floor under gauss4: the least a program can do for the same file with
// the usual parts. Reads the TSV line by line (one read buffer), converts the
// twenty cells with std::from_chars, solves with Eigen's partialPivLu and
// writes all 25 numbers (the eliminated matrix and right side, the solution,
// the determinant) with std::to_chars in the general format with 15 digits,
// tab-separated, one line per system; a system with a cell that is not a
// number gets "error". No checks, no messages, no window semantics.
//
//   gauss4_floor < systems.tsv > out
#include <Eigen/Dense>
#include <charconv>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

class TOutput {
 public:
  ~TOutput() { Flush(); }
  char* Reserve(std::size_t size) {
    if (buffer_.size() - used_ < size) Flush();
    return buffer_.data() + used_;
  }
  void Commit(char* end) { used_ = static_cast<std::size_t>(end - buffer_.data()); }
  void Flush() {
    std::size_t done = 0;
    while (done < used_) {
      const ssize_t written = ::write(1, buffer_.data() + done, used_ - done);
      if (written <= 0) break;
      done += static_cast<std::size_t>(written);
    }
    used_ = 0;
  }

 private:
  std::vector<char> buffer_ = std::vector<char>(1 << 16);
  std::size_t used_ = 0;
};

char* Number(char* out, double value) {
  out = std::to_chars(out, out + 32, value, std::chars_format::general, 15).ptr;
  *out++ = '\t';
  return out;
}

}  // namespace

int main() {
  std::vector<char> buffer(1 << 16);
  std::size_t begin = 0, end = 0;
  TOutput output;
  Eigen::Matrix4d a;
  Eigen::Vector4d b;
  int row = 0;
  bool bad = false;
  for (;;) {
    const char* newline =
        static_cast<const char*>(std::memchr(buffer.data() + begin, '\n', end - begin));
    if (newline == nullptr) {
      std::memmove(buffer.data(), buffer.data() + begin, end - begin);
      end -= begin;
      begin = 0;
      const ssize_t got = ::read(0, buffer.data() + end, buffer.size() - end);
      if (got <= 0) break;
      end += static_cast<std::size_t>(got);
      continue;
    }
    const char* p = buffer.data() + begin;
    const char* lineEnd = newline;
    begin = static_cast<std::size_t>(newline - buffer.data()) + 1;
    if (p == lineEnd) continue;
    for (int column = 0; column < 5; ++column) {
      const char* cellEnd = static_cast<const char*>(std::memchr(p, '\t', lineEnd - p));
      if (cellEnd == nullptr) cellEnd = lineEnd;
      double value = 0;
      const auto result = std::from_chars(p, cellEnd, value);
      bad = bad || result.ec != std::errc() || result.ptr != cellEnd;
      (column < 4 ? a(row, column) : b(row)) = value;
      p = cellEnd + 1;
    }
    if (++row < 4) continue;
    row = 0;
    char* out = output.Reserve(25 * 32);
    if (bad) {
      std::memcpy(out, "error\n", 6);
      output.Commit(out + 6);
      bad = false;
      continue;
    }
    const Eigen::PartialPivLU<Eigen::Matrix4d> lu = a.partialPivLu();
    const Eigen::Matrix4d& u = lu.matrixLU();
    const Eigen::Vector4d y =
        lu.matrixLU().triangularView<Eigen::UnitLower>().solve(lu.permutationP() * b);
    const Eigen::Vector4d x = lu.solve(b);
    for (int i = 0; i < 4; ++i) {
      for (int j = 0; j < 4; ++j)
        out = Number(out, j >= i ? u(i, j) : 0.0);
      out = Number(out, y(i));
    }
    for (int i = 0; i < 4; ++i)
      out = Number(out, x(i));
    out = Number(out, lu.determinant());
    out[-1] = '\n';
    output.Commit(out);
  }
  return 0;
}
