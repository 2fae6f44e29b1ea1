#include "cli/driver.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <malloc.h>
#include <mutex>
#include <new>
#include <optional>
#include <poll.h>
#include <pthread.h>
#include <sys/resource.h>
#include <system_error>
#include <thread>
#include <unistd.h>

#include "batch/batch_run.h"
#include "batch/sheet_report.h"
#include "core/messages.h"
#include "core/utf8.h"
#include "study/html_protocol.h"
#include "study/protocol_report.h"

namespace gauss::batch {

namespace {

// Systems are handed from the reader to the solving threads and on to the
// writer in blocks of this many, so that each hand-over is paid once for
// many systems.
constexpr std::size_t kBlockSystems = 32;
// A build for a machine without threads (WebAssembly without its threads)
// runs every job on the calling thread, which writes the same bytes.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kThreadsInThisBuild = false;
#else
constexpr bool kThreadsInThisBuild = true;
#endif

// The stack of each thread: the solver, the reports and GMP's temporaries
// (which it takes from the heap above some kilobytes) use some dozens of KiB.
constexpr std::size_t kThreadStack = 1 << 19;
// What one more job takes of the address space, at most: its stack and its
// share of the ring (two blocks, their systems, pieces and reports).
constexpr std::size_t kJobAddressSpace = kThreadStack + (1 << 20);

// The solving threads, at most jobs, that an address-space limit (ulimit -v)
// leaves room for: half of what is left of it is for them, the rest for the
// reader's lines and the writer's output, as with one job. jobs without a
// limit.
unsigned JobsWithinTheAddressSpace(unsigned jobs) noexcept {
  rlimit space{};
  if (::getrlimit(RLIMIT_AS, &space) != 0 || space.rlim_cur == RLIM_INFINITY) return jobs;
  std::size_t pages = 0;
  if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(statm, "%zu", &pages) != 1) pages = 0;
    std::fclose(statm);
  }
  const std::size_t used = pages * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  const std::size_t limit = static_cast<std::size_t>(space.rlim_cur);
  const std::size_t room = limit > used ? (limit - used) / 2 / kJobAddressSpace : 0;
  return static_cast<unsigned>(std::min<std::size_t>(jobs, room));
}

// A file read with read(2), again after EINTR. With a wake descriptor, each
// read first waits in poll(2) for the file or for the wake descriptor, and
// once that is readable the source reads nothing more: TReadStopped. It
// closes the file when it owns it (never file descriptor 0).
class TStoppableFileSource : public TByteSource {
 public:
  TStoppableFileSource(int fd, bool owned, int wakeFd) noexcept
      : fd_(fd), owned_(owned), wakeFd_(wakeFd) {}
  ~TStoppableFileSource() override {
    if (owned_) ::close(fd_);
  }
  TStoppableFileSource(const TStoppableFileSource&) = delete;
  TStoppableFileSource& operator=(const TStoppableFileSource&) = delete;

  std::size_t Read(char* buffer, std::size_t size) override {
    for (;;) {
      if (wakeFd_ >= 0) {
        pollfd fds[2] = {{fd_, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
          if (errno == EINTR) continue;
          throw std::system_error(errno, std::generic_category());
        }
        if (fds[1].revents != 0) throw TReadStopped{};
      }
      const ssize_t got = ::read(fd_, buffer, size);
      if (got >= 0) return static_cast<std::size_t>(got);
      if (errno != EINTR) throw std::system_error(errno, std::generic_category());
    }
  }

  bool Ready() const noexcept override {
#ifdef __EMSCRIPTEN__
    return false;  // Node's files cannot be asked with poll(2): flush before each read
#else
    pollfd fd{fd_, POLLIN, 0};
    return ::poll(&fd, 1, 0) > 0;
#endif
  }

 private:
  int fd_;
  bool owned_;
  int wakeFd_;
};

// A system whose cells hold at most this many bytes in all is handed from
// the reader to a solving thread packed into one string: a few cache lines
// to move between the cores instead of twenty strings. A larger one is
// handed over by pointer, so that a huge cell is never copied.
constexpr std::size_t kPackedLimit = 1 << 12;

// One system in flight: its cells and where it came from.
struct TSlot {
  // Packed: cell k (row-major) is Packed[Ends[k - 1], Ends[k]), with
  // Ends[-1] = 0; Cells is null.
  std::string Packed;
  std::array<std::uint32_t, 20> Ends{};
  std::unique_ptr<TSystemCells> Cells;  // not packed: the reader's cells
  long long Number = 0;
  const std::string* InputName = nullptr;
  long Line = 0;
  TDecimalSeparator Separator;

  // Takes the cells of the reader, packed or, when large, by pointer (cells
  // then gets other storage).
  void Take(std::unique_ptr<TSystemCells>& cells) {
    std::size_t total = 0;
    for (const auto& row : *cells)
      for (const std::string& cell : row)
        total += cell.size();
    if (total > kPackedLimit) {
      Cells.swap(cells);
      if (!cells) cells = std::make_unique<TSystemCells>();
      return;
    }
    if (Cells) {
      GiveBackLargeCells(*Cells);
      if (!cells) cells = std::move(Cells);
      Cells.reset();
    }
    Packed.clear();
    std::size_t k = 0;
    for (const auto& row : *cells) {
      for (const std::string& cell : row) {
        Packed += cell;
        Ends[k++] = static_cast<std::uint32_t>(Packed.size());
      }
    }
  }

  // The cells, unpacked into spare if they were packed.
  const TSystemCells& Unpacked(TSystemCells& spare) const {
    if (Cells) return *Cells;
    std::uint32_t begin = 0;
    std::size_t k = 0;
    for (auto& row : spare) {
      for (std::string& cell : row) {
        cell.assign(Packed, begin, Ends[k] - begin);
        begin = Ends[k++];
      }
    }
    return spare;
  }
};

// Runs the system with separator and appends its report to out; true when
// it counts as failed (TReportWriter::AppendSystem).
bool SolveInto(std::string& out, const TSystemCells& cells, long long number,
               const std::string& inputName, long line, const TDecimalSeparator& separator,
               const TReportWriter& writer) {
  return writer.AppendSystem(out, cells, number, inputName, line, separator);
}

// Empty lines, then bytes held elsewhere, then the end of the input or a
// read error: a piece of an input as a reader of its own sees it. The empty
// lines put the reader's line numbers where the piece begins in its input.
class TPieceSource : public TByteSource {
 public:
  TPieceSource(long emptyLines, std::string_view bytes, std::optional<int> readError)
      : emptyLines_(emptyLines), bytes_(bytes), readError_(readError) {}
  std::size_t Read(char* buffer, std::size_t size) override {
    if (emptyLines_ > 0) {
      const std::size_t count = std::min(size, static_cast<std::size_t>(emptyLines_));
      std::memset(buffer, '\n', count);
      emptyLines_ -= static_cast<long>(count);
      return count;
    }
    if (!bytes_.empty()) {
      const std::size_t count = std::min(size, bytes_.size());
      std::memcpy(buffer, bytes_.data(), count);
      bytes_.remove_prefix(count);
      return count;
    }
    if (readError_) throw std::system_error(*readError_, std::generic_category());
    return 0;
  }

 private:
  long emptyLines_;
  std::string_view bytes_;
  std::optional<int> readError_;
};

// Empty lines and bytes already read, then the rest of the input.
class TResumedSource : public TByteSource {
 public:
  TResumedSource(long emptyLines, std::string bytes, TByteSource& rest)
      : bytes_(std::move(bytes)), head_(emptyLines, bytes_, std::nullopt), rest_(rest) {}
  std::size_t Read(char* buffer, std::size_t size) override {
    const std::size_t count = head_.Read(buffer, size);
    return count > 0 ? count : rest_.Read(buffer, size);
  }

 private:
  std::string bytes_;
  TPieceSource head_;
  TByteSource& rest_;
};

// The splitter reads this much at a time. A piece is made of whole systems:
// a block's worth of them (kBlockSystems), or kPieceBytes of them, or what
// is there before a read that may wait; a line longer than a piece may be
// is read by the reading thread itself.
constexpr std::size_t kReadSize = 1 << 13;
constexpr std::size_t kLongestPiece = 1 << 20;
constexpr std::size_t kPieceBytes = 1 << 18;

// What the lines read so far tell the splitter.
enum class TScanResult {
  srReadMore,   // they end inside or after a system
  srReadHere,   // the reading thread reads the rest of the input itself
  srLastPiece,  // an empty line inside a system: all that is read is the last piece
};

// Cuts a TSV input into pieces of whole systems as it is read. It holds the
// bytes from the start of the current system (or of the input) on, of which
// the front are whole systems, ready to go out as a piece.
class TTsvSplitter {
 public:
  // tsv: the options make the input TSV, whatever its first line; header:
  // whether its first line may be a header.
  TTsvSplitter(bool tsv, TReaderOptions::THeader header,
               std::optional<TDecimalSeparator> numberSeparator)
      : decided_(tsv), header_(header), numberSeparator_(std::move(numberSeparator)) {}

  // Appends up to kReadSize bytes of source and returns how many; 0 at its
  // end. A failed read throws std::system_error and adds nothing.
  std::size_t Read(TByteSource& source) {
    const std::size_t before = bytes_.size();
    bytes_.resize(before + kReadSize);
    std::size_t got = 0;
    try {
      got = source.Read(bytes_.data() + before, kReadSize);
    } catch (const std::system_error&) {
      bytes_.resize(before);
      throw;
    }
    bytes_.resize(before + got);
    return got;
  }

  // Scans the lines that the reads have completed since the last scan.
  TScanResult Scan() {
    for (;;) {
      const char* from = bytes_.data() + scanned_;
      const auto* newline =
          static_cast<const char*>(std::memchr(from, '\n', bytes_.size() - scanned_));
      if (newline == nullptr) return TScanResult::srReadMore;
      const std::string_view raw(from, static_cast<std::size_t>(newline - from));
      const std::string_view text = LineText(raw, atInputStart_);
      // A reader of a piece that began here would take this line for the
      // first of an input; where it would read it otherwise, the rest is
      // left to the reader here.
      if (row_ == 0 && LineText(raw, true).size() != text.size()) return TScanResult::srReadHere;
      atInputStart_ = false;
      if (IsCommentLine(text)) {
        scanned_ += raw.size() + 1;
        ++lines_;
        continue;
      }
      if (!decided_ && !text.empty()) {
        if (DetectedFormat(text) != TInputFormat::ifTsv) return TScanResult::srReadHere;
        decided_ = true;
      }
      if (!pastHeader_ && !IsEmptyRow(text, '\t')) {
        // A header is left to the reader here, which skips it and says so.
        if (header_ == TReaderOptions::hdFirstLine ||
            (header_ == TReaderOptions::hdAuto &&
             IsTsvHeader(text, numberSeparator_ ? &*numberSeparator_ : nullptr))) {
          return TScanResult::srReadHere;
        }
        pastHeader_ = true;
      }
      scanned_ += raw.size() + 1;
      ++lines_;
      if (IsEmptyRow(text, '\t')) {
        if (row_ == 0) continue;
        // An empty line inside a system: the piece's reader will say so.
        return TScanResult::srLastPiece;
      }
      if (++row_ == 4) {
        row_ = 0;
        cut_ = scanned_;
        cutLines_ = lines_;
        ++systems_;
      }
    }
  }

  // Whether the options or the first non-empty line made the input TSV.
  bool Decided() const { return decided_; }
  // Whether the first line that could be a header has been scanned (and was none).
  bool PastHeader() const { return pastHeader_; }
  // The bytes held; the first of them begin line FirstLine() of the input.
  const std::string& Bytes() const { return bytes_; }
  long FirstLine() const { return firstLine_; }
  // The whole systems at the front of Bytes(): their bytes and their count.
  std::size_t WholeSystemBytes() const { return cut_; }
  long long WholeSystems() const { return systems_; }

  // Drops the whole systems, once they have gone out as a piece.
  void DropWholeSystems() {
    bytes_.erase(0, cut_);
    scanned_ -= cut_;
    lines_ -= cutLines_;
    firstLine_ += cutLines_;
    cut_ = 0;
    cutLines_ = 0;
    systems_ = 0;
  }

  // All the bytes held, for the last piece or for the reader here.
  std::string TakeBytes() {
    std::string bytes = std::move(bytes_);
    bytes_.clear();
    return bytes;
  }

 private:
  std::string bytes_;
  // [0, cut_) of bytes_ are whole systems, [0, scanned_) whole lines.
  std::size_t scanned_ = 0, cut_ = 0;
  long firstLine_ = 1;     // the line bytes_ begins with
  long lines_ = 0;         // lines in [0, scanned_)
  long cutLines_ = 0;      // lines in [0, cut_)
  long long systems_ = 0;  // whole systems in [0, cut_)
  int row_ = 0;            // equations of the current system scanned
  bool decided_;
  TReaderOptions::THeader header_;
  std::optional<TDecimalSeparator> numberSeparator_;
  bool pastHeader_ = false;
  bool atInputStart_ = true;
};

// --jobs N: the reading thread hands the input to N solving threads in
// blocks, and one thread writes the blocks' reports in input order. A ring
// of blocks bounds what is in flight.
//
// A TSV input is only cut into lines here and handed over in pieces of
// whole systems, which the solving threads read, each piece with a reader
// of its own: reading costs as much as solving, and one thread could not
// keep up with the others. A CSV input is read here, system by system, into
// the blocks' slots.
class TParallelRun {
 public:
  TParallelRun(const TBatchOptions& options, const TReportWriter& writer, TOutput& output)
      : options_(options),
        writer_(writer),
        output_(output),
        ring_(2 * std::size_t{options.Jobs} + 2) {
    for (auto& block : ring_)
      block = std::make_unique<TBlock>();
  }

  std::optional<TFailure> Run(TInputWalker& walker, bool& anyError) {
    walker_ = &walker;
    ReadWhileSolving(walker);
    anyError = anyError_;
    if (failure_) return failure_;
    return inputFailure_;
  }

  // The solving threads that could be started, at most Jobs; with none the
  // run read nothing (and the writer, if it started, has ended), and
  // StartError says why.
  unsigned SolvingThreads() const noexcept { return solvingThreads_; }
  int StartError() const noexcept { return startError_; }

 private:
  // Tells the solving threads and the writer that no more blocks come.
  struct TEndOfInput {
    TParallelRun& Owner;
    ~TEndOfInput() {
      {
        std::lock_guard lock(Owner.mutex_);
        Owner.inputEnded_ = true;
      }
      Owner.solverWake_.notify_all();
      Owner.writerWake_.notify_all();
    }
  };

  // Reads the inputs on this thread while the others solve and write; the
  // others have ended when it returns.
  void ReadWhileSolving(TInputWalker& walker) {
    std::vector<std::jthread> threads;
    // However the reading ends, even by an exception, the threads are told
    // before they are joined.
    const TEndOfInput endOfInput{*this};
    // Where the address space or the threads run out, the run goes on with
    // the threads it has; without a writer or a solving thread it reads
    // nothing, and RunBatch runs it on this thread (as where there are no
    // threads at all, as in WebAssembly).
    threads.reserve(std::size_t{options_.Jobs} + 1);
    try {
      threads.emplace_back([this] { WriteBlocks(); });
      for (unsigned i = 0; i < options_.Jobs; ++i) {
        threads.emplace_back([this] { SolveBlocks(); });
        ++solvingThreads_;
      }
    } catch (const std::system_error& e) {
      startError_ = e.code().value();
    }
    if (solvingThreads_ == 0) return;
    try {
      ReadInputs(walker);
    } catch (const std::bad_alloc&) {
      EndWith(MemoryFailure());
    } catch (const TReadStopped&) {
      // Everything published is still solved and written.
    }
    if (filling_ != nullptr) Publish();
  }

  struct TBlock {
    // What the block holds: systems read here (Count slots), or a piece of
    // a TSV input (Piece) for a solving thread to read.
    std::array<TSlot, kBlockSystems> Slots;
    std::size_t Count = 0;
    bool IsPiece = false;
    std::string Piece;
    std::optional<int> PieceReadError;  // the read that followed the piece failed
    const std::string* InputName = nullptr;
    long FirstLine = 1;         // of the piece in its input
    long long FirstNumber = 0;  // of the piece's first system
    // The input ends after this block: bad input, found while reading here
    // (given) or while a solving thread reads the piece.
    std::optional<TFailure> Failure;
    std::string Out;
    bool AnyError = false;
    bool Solved = false;
  };

  TBlock& BlockAt(std::size_t index) { return *ring_[index % ring_.size()]; }

  // The block being filled, taken from the ring once the writer freed it;
  // nullptr when the run was stopped.
  TBlock* Filling() {
    if (filling_ != nullptr) return filling_;
    std::unique_lock lock(mutex_);
    readerWake_.wait(lock, [this] { return Ended() || published_ - written_ < ring_.size(); });
    if (Ended()) return nullptr;
    filling_ = &BlockAt(published_);
    lock.unlock();
    filling_->Count = 0;
    filling_->IsPiece = false;
    filling_->Piece.clear();
    filling_->PieceReadError.reset();
    filling_->Failure.reset();
    return filling_;
  }

  void Publish() {
    {
      std::lock_guard lock(mutex_);
      ++published_;
    }
    filling_ = nullptr;
    solverWake_.notify_one();
  }

  // Everything read so far goes out now: the next read may wait.
  void FlushWhenWritten() {
    if (filling_ != nullptr && filling_->Count > 0) Publish();
    std::lock_guard lock(mutex_);
    flushAfter_ = published_;
    writerWake_.notify_one();
  }

  // The input ends with failure, after what is published.
  void EndWith(TFailure failure) {
    if (filling_ != nullptr && filling_->Count > 0) Publish();
    if (Filling() == nullptr) return;
    filling_->Failure = std::move(failure);
    Publish();
  }

  bool Ended() const {
    return stopped_ || inputStopped_ || (walker_ != nullptr && walker_->StopRequested() != 0);
  }

  void ReadInputs(TInputWalker& walker) {
    long long number = 0;
    for (std::size_t i = 0; i < walker.Names().size() && !Ended(); ++i) {
      const std::string& name = walker.Names()[i];
      std::unique_ptr<TByteSource> source;
      try {
        source = walker.Open(i);
      } catch (const TInputError& e) {
        EndWith(InputFailure(e));
        return;
      }
      if (!ReadInput(*source, name, number)) return;
    }
  }

  // Reads one input; false when the run ends in it.
  bool ReadInput(TByteSource& source, const std::string& name, long long& number) {
    const TReaderOptions reader = ReaderOptions(options_.Reader, source);
    const TInputFormat format = reader.Format;
    if (format == TInputFormat::ifCsv) return ReadSystems(source, name, number, reader);

    TTsvSplitter split(format == TInputFormat::ifTsv, reader.Header, reader.NumberSeparator);
    for (;;) {
      if (Ended()) return false;
      // Whole systems go out as a piece once they make a block's worth of
      // work, however long their cells, and before a read that may wait, so
      // that a program feeding a pipe sees each answer at once.
      const bool mayWait = !source.Ready();
      if (mayWait || split.WholeSystems() >= static_cast<long long>(kBlockSystems) ||
          split.WholeSystemBytes() >= kPieceBytes) {
        if (!HandOver(split, number, name) || Ended()) return false;
        if (mayWait) FlushWhenWritten();
      }

      // A line longer than a piece should be is left to the reader here,
      // which knows the limit on lines.
      if (split.Bytes().size() > kLongestPiece) return ReadTheRest(split, source, name, number);

      std::size_t got = 0;
      try {
        got = split.Read(source);
      } catch (const std::system_error& e) {
        return EndPiece(split, number, name, e.code().value());
      }
      if (got == 0) {
        if (!split.Decided()) return ReadTheRest(split, source, name, number);
        return EndPiece(split, number, name, std::nullopt);
      }
      const TScanResult scan = split.Scan();
      if (scan == TScanResult::srReadHere) return ReadTheRest(split, source, name, number);
      if (scan == TScanResult::srLastPiece) return EndPiece(split, number, name, std::nullopt);
    }
  }

  // Hands the whole systems at the front of split over as a piece; false
  // when the run was stopped.
  bool HandOver(TTsvSplitter& split, long long& number, const std::string& name) {
    if (split.WholeSystemBytes() == 0) return true;
    if (filling_ != nullptr && filling_->Count > 0) Publish();
    if (Filling() == nullptr) return false;
    filling_->IsPiece = true;
    filling_->Piece.assign(split.Bytes(), 0, split.WholeSystemBytes());
    filling_->InputName = &name;
    filling_->FirstLine = split.FirstLine();
    filling_->FirstNumber = number + 1;
    number += split.WholeSystems();
    Publish();
    split.DropWholeSystems();
    return true;
  }

  // The last piece of an input: all that is left of it, which may end in
  // bad input.
  bool EndPiece(TTsvSplitter& split, long long& number, const std::string& name,
                std::optional<int> readError) {
    if (split.Bytes().empty() && !readError) return true;
    if (filling_ != nullptr && filling_->Count > 0) Publish();
    if (Filling() == nullptr) return false;
    filling_->IsPiece = true;
    filling_->FirstLine = split.FirstLine();
    filling_->Piece = split.TakeBytes();
    filling_->PieceReadError = readError;
    filling_->InputName = &name;
    filling_->FirstNumber = number + 1;
    // Only whole systems count; what else the piece holds is bad input, and
    // the run ends in it.
    number += CountSystems(filling_->Piece);
    Publish();
    return !readError;
  }

  // The rest of the input read here, system by system, after the whole
  // systems of split have gone out as a piece: as TSV once the first line
  // decided it, else as the options say.
  bool ReadTheRest(TTsvSplitter& split, TByteSource& source, const std::string& name,
                   long long& number) {
    if (!HandOver(split, number, name)) return false;
    TReaderOptions options = ReaderOptions(options_.Reader, source);
    if (split.Decided()) options.Format = TInputFormat::ifTsv;
    if (split.PastHeader()) options.Header = TReaderOptions::hdNone;
    const long emptyLines = split.FirstLine() - 1;
    TResumedSource rest(emptyLines, split.TakeBytes(), source);
    return ReadSystems(rest, name, number, options);
  }

  // Whole systems in a piece that begins at a system.
  static long long CountSystems(std::string_view piece) {
    long long systems = 0;
    int row = 0;
    std::size_t from = 0;
    while (from < piece.size()) {
      std::size_t end = piece.find('\n', from);
      if (end == std::string_view::npos) end = piece.size();
      const std::string_view text = LineText(piece.substr(from, end - from), false);
      if (!IsEmptyRow(text, '\t') && !IsCommentLine(text) && ++row == 4) {
        row = 0;
        ++systems;
      }
      from = end + 1;
    }
    return systems;
  }

  // Reads systems here into the blocks' slots; false when the run ends.
  bool ReadSystems(TByteSource& source, const std::string& name, long long& number,
                   const TReaderOptions& options) {
    TWaitAnnouncingSource announcing(source, [this] { FlushWhenWritten(); });
    auto cells = std::make_unique<TSystemCells>();
    try {
      TSystemReader reader(announcing, name, options);
      while (!Ended() && reader.Next(*cells)) {
        if (Filling() == nullptr) return false;
        TSlot& slot = filling_->Slots[filling_->Count++];
        slot.Take(cells);
        slot.Number = ++number;
        slot.InputName = &name;
        slot.Line = reader.FirstLine();
        slot.Separator = SeparatorFor(reader, options_.Separator, options_.SeparatorGiven);
        if (filling_->Count == kBlockSystems) Publish();
      }
    } catch (const TInputError& e) {
      EndWith(InputFailure(e));
      return false;
    }
    return !Ended();
  }

  void Stop(TFailure failure) {
    {
      std::lock_guard lock(mutex_);
      if (!failure_) failure_ = std::move(failure);
      stopped_ = true;
    }
    readerWake_.notify_all();
    solverWake_.notify_all();
    writerWake_.notify_all();
  }

  // Reads a piece with a reader of its own and solves its systems.
  void SolvePiece(TBlock& block, TSystemCells& cells) {
    TReaderOptions options = options_.Reader;
    options.Format = TInputFormat::ifTsv;
    // The splitter cut pieces only after it saw that the input has no header.
    options.Header = TReaderOptions::hdNone;
    options.OnHeader = nullptr;
    const std::string& name = *block.InputName;
    TPieceSource source(0, block.Piece, block.PieceReadError);
    long long number = block.FirstNumber;
    try {
      TSystemReader reader(source, name, options);
      while (reader.Next(cells)) {
        const long line = block.FirstLine - 1 + reader.FirstLine();
        const bool failed =
            SolveInto(block.Out, cells, number++, name, line, options_.Separator, writer_);
        block.AnyError = failed || block.AnyError;
        GiveBackLargeCells(cells);
      }
    } catch (const TInputError&) {
      // The message names lines of the whole input: the piece is read once
      // more, after as many empty lines as come before it.
      TPieceSource placed(block.FirstLine - 1, block.Piece, block.PieceReadError);
      try {
        TSystemReader reader(placed, name, options);
        while (reader.Next(cells)) {
        }
      } catch (const TInputError& e) {
        block.Failure = InputFailure(e);
      }
    }
  }

  void SolveBlocks() {
    TSystemCells spare;  // this thread's cells
    for (;;) {
      std::size_t index;
      {
        std::unique_lock lock(mutex_);
        solverWake_.wait(lock, [this] { return stopped_ || claimed_ < published_ || inputEnded_; });
        if (stopped_ || claimed_ == published_) return;
        index = claimed_++;
      }
      TBlock& block = BlockAt(index);
      try {
        block.Out.clear();
        block.AnyError = false;
        if (block.IsPiece) {
          SolvePiece(block, spare);
        } else {
          for (std::size_t i = 0; i < block.Count; ++i) {
            TSlot& slot = block.Slots[i];
            const bool error = SolveInto(block.Out, slot.Unpacked(spare), slot.Number,
                                         *slot.InputName, slot.Line, slot.Separator, writer_);
            block.AnyError = block.AnyError || error;
            GiveBackIfLarge(slot.Packed, kPackedLimit);
            if (slot.Cells) GiveBackLargeCells(*slot.Cells);
          }
        }
      } catch (const std::bad_alloc&) {
        Stop(MemoryFailure());
        return;
      }
      std::lock_guard lock(mutex_);
      block.Solved = true;
      if (index == written_) writerWake_.notify_one();
    }
  }

  void WriteBlocks() {
    try {
      std::unique_lock lock(mutex_);
      for (;;) {
        if (stopped_) return;
        if (written_ < published_ && BlockAt(written_).Solved) {
          TBlock& block = BlockAt(written_);
          lock.unlock();
          output_.Pending().append(block.Out);
          GiveBackIfLarge(block.Out, kKeptOutputCapacity);
          GiveBackIfLarge(block.Piece, kKeptOutputCapacity);
          output_.WriteIfFull();
          anyError_ = anyError_ || block.AnyError;
          lock.lock();
          block.Solved = false;
          ++written_;
          if (block.Failure) {
            // Bad input: nothing after it is written.
            inputFailure_ = std::move(block.Failure);
            inputStopped_ = true;
            lock.unlock();
            readerWake_.notify_all();
            output_.Flush();
            return;
          }
          readerWake_.notify_one();
        } else if (flushAfter_ && written_ >= *flushAfter_) {
          flushAfter_.reset();
          lock.unlock();
          output_.Flush();
          lock.lock();
        } else if (inputEnded_ && written_ == published_) {
          lock.unlock();
          output_.Flush();
          return;
        } else {
          writerWake_.wait(lock);
        }
      }
    } catch (const std::system_error& e) {
      Stop(WriteFailure(e));
    } catch (const std::bad_alloc&) {
      Stop(MemoryFailure());
    }
  }

  const TBatchOptions& options_;
  const TReportWriter& writer_;
  TOutput& output_;
  std::vector<std::unique_ptr<TBlock>> ring_;
  TBlock* filling_ = nullptr;  // the reading thread's block, not yet published

  std::mutex mutex_;
  std::condition_variable readerWake_, solverWake_, writerWake_;
  // Block i of the input is BlockAt(i); blocks [written_, published_) are in
  // flight, of which [claimed_, published_) wait for a solving thread.
  std::size_t published_ = 0;
  std::size_t claimed_ = 0;
  std::size_t written_ = 0;
  std::optional<std::size_t> flushAfter_;  // flush once this many blocks are written
  bool inputEnded_ = false;
  std::atomic<bool> stopped_ = false;       // a failed write or a lack of memory: abandon the rest
  std::atomic<bool> inputStopped_ = false;  // bad input was written: read no more
  std::optional<TFailure> failure_;
  std::optional<TFailure> inputFailure_;  // by the writer, in input order
  bool anyError_ = false;                 // by the writer
  unsigned solvingThreads_ = 0;
  int startError_ = 0;
  const TInputWalker* walker_ = nullptr;
};

}  // namespace

std::size_t TFileSource::Read(char* buffer, std::size_t size) {
  for (;;) {
    const ssize_t got = ::read(fd_, buffer, size);
    if (got >= 0) return static_cast<std::size_t>(got);
    if (errno != EINTR) throw std::system_error(errno, std::generic_category());
  }
}

void TFileSink::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      throw std::system_error(errno, std::generic_category());
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

std::unique_ptr<TByteSource> TFileOpener::Open(const std::string& input) {
  if (input == "-") return std::make_unique<TStoppableFileSource>(STDIN_FILENO, false, wakeFd_);
  const int fd = ::open(input.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw TInputError(input, 0, Bilingual("cannot open: %1", {}, errno));
  return std::make_unique<TStoppableFileSource>(fd, true, wakeFd_);
}

void BoundThreadMemory() noexcept {
  // glibc's defaults, the threads' stacks and the malloc arenas; a C library
  // without them (WebAssembly's, where there are no threads) keeps its own.
#ifdef __GLIBC__
  pthread_attr_t attributes;
  if (::pthread_getattr_default_np(&attributes) == 0) {
    if (::pthread_attr_setstacksize(&attributes, kThreadStack) == 0)
      ::pthread_setattr_default_np(&attributes);
    ::pthread_attr_destroy(&attributes);
  }
  rlimit space{}, data{};
  const bool limited = (::getrlimit(RLIMIT_AS, &space) == 0 && space.rlim_cur != RLIM_INFINITY) ||
                       (::getrlimit(RLIMIT_DATA, &data) == 0 && data.rlim_cur != RLIM_INFINITY);
  if (limited) ::mallopt(M_ARENA_MAX, 1);
#endif
}

std::unique_ptr<TReportWriter> MakeReportWriter(const TBatchOptions& options) {
  // One row for each output format.
  using TMake = std::unique_ptr<TReportWriter> (*)(const TBatchOptions&);
  static constexpr std::pair<TOutputFormat, TMake> kWriters[] = {
      {TOutputFormat::ofText,
       [](const TBatchOptions& o) -> std::unique_ptr<TReportWriter> {
         if (!o.Protocol.Any()) return std::make_unique<TTextReportWriter>(o.Variant);
         return std::make_unique<TProtocolTextWriter>(o.Variant, o.Protocol);
       }},
      {TOutputFormat::ofJson,
       [](const TBatchOptions& o) -> std::unique_ptr<TReportWriter> {
         if (!o.Protocol.Any()) return std::make_unique<TJsonReportWriter>(o.Variant);
         return std::make_unique<TProtocolJsonWriter>(o.Variant, o.Protocol);
       }},
      {TOutputFormat::ofHtml,
       [](const TBatchOptions& o) -> std::unique_ptr<TReportWriter> {
         return std::make_unique<THtmlProtocolWriter>(o.Variant, o.Separator);
       }},
      {TOutputFormat::ofSheet,
       [](const TBatchOptions& o) -> std::unique_ptr<TReportWriter> {
         return std::make_unique<TSheetReportWriter>(o.Variant, o.SheetDelimiter);
       }},
  };
  for (const auto& [format, make] : kWriters)
    if (format == options.Output) return make(options);
  return nullptr;
}

TExitStatus RunBatch(const TBatchOptions& given, TInputOpener& inputs, TByteSink& out,
                     std::ostream& err) {
  std::unique_ptr<TReportWriter> writer;
  std::optional<TBatchOptions> copy;
  try {
    writer = MakeReportWriter(given);
    copy.emplace(given);
    NoticeHeaders(copy->Reader, err);
  } catch (const std::bad_alloc&) {
    err << "gauss4: " << Tr("out of memory") << '\n' << std::flush;
    return esNoMemory;
  }
  const TBatchOptions& options = *copy;
  const unsigned jobs =
      options.Jobs <= 1 || !kThreadsInThisBuild ? 1 : JobsWithinTheAddressSpace(options.Jobs);
  if (jobs < options.Jobs && kThreadsInThisBuild) {
    err << "gauss4: "
        << (jobs <= 1 ? Filled(Tr("warning: the address-space limit (ulimit -v) leaves room for %1 "
                                  "of %2 solving threads; the run goes on with one thread"),
                               {std::to_string(jobs), std::to_string(options.Jobs)})
                      : Filled(Tr("warning: the address-space limit (ulimit -v) leaves room for %1 "
                                  "of %2 solving threads; the run goes on with %1"),
                               {std::to_string(jobs), std::to_string(options.Jobs)}))
        << '\n'
        << std::flush;
  }
  // Where the threads cannot all be started, the run goes on with those that
  // were, and on this thread without any.
  const auto parallel = [&options, &err, jobs](TInputWalker& walker, const TReportWriter& w,
                                               TOutput& output,
                                               bool& anyError) -> std::optional<TFailure> {
    if (jobs <= 1) return RunSerially(walker, w, output, anyError);
    try {
      TBatchOptions fewer = options;
      fewer.Jobs = jobs;
      TParallelRun run(fewer, w, output);
      std::optional<TFailure> failure = run.Run(walker, anyError);
      if (run.SolvingThreads() < jobs) {
        const std::string started = std::to_string(run.SolvingThreads());
        err << "gauss4: "
            << (run.SolvingThreads() == 0
                    ? Filled(Tr("warning: %1 of %2 solving threads could be started (%3); the run "
                                "goes on with none, on one thread"),
                             {started, std::to_string(jobs), ErrorText(run.StartError())})
                    : Filled(Tr("warning: %1 of %2 solving threads could be started (%3); the run "
                                "goes on with %1"),
                             {started, std::to_string(jobs), ErrorText(run.StartError())}))
            << '\n'
            << std::flush;
      }
      if (run.SolvingThreads() == 0) return RunSerially(walker, w, output, anyError);
      return failure;
    } catch (const std::system_error& e) {
      // What the threads' synchronisation could not get from the system.
      TBilingual message = Bilingual("cannot run the solving threads: %1", {}, e.code().value());
      return TFailure{esNoMemory, std::move(message.English), false, std::move(message.Local)};
    }
  };
  return RunReports(*writer, options.Reader, options.Inputs, options.Separator,
                    options.SeparatorGiven, inputs, out, err,
                    options.Jobs <= 1 ? TSolveAll(RunSerially) : TSolveAll(parallel),
                    options.StopRequested);
}

}  // namespace gauss::batch
