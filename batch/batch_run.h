// The batch tool's run in memory: every input in order, every system in it
// through a report writer, the reports in input order, and the exit status.
// Nothing here opens a file or starts a thread: the inputs come from an
// opener and the bytes go to a sink that the caller gives. cli/ adds the
// files and the run on several threads, from the parts below.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "batch/report_writer.h"
#include "batch/system_cells.h"
#include "batch/system_reader.h"
#include "core/decimal_separator.h"

namespace gauss::batch {

// The exit status of a run. The most serious condition wins: a failed write
// or a lack of memory over bad input, bad input over a system's error.
enum TExitStatus : int {
  esOk = 0,
  esSystemError = 1,  // some system ended in the error box
  esBadInput = 2,     // bad usage, or input that cannot be read as systems
  esWriteFailed = 3,  // the output could not be written (a full disk, a closed pipe)
  esNoMemory = 4,     // the memory ran out
  // SIGINT or SIGTERM asked the run to stop: 128 + the signal's number (130,
  // 143), as a shell reports a process that the signal ended.
  esInterrupted = 128,
};

// Where the bytes of the report go.
class TByteSink {
 public:
  virtual ~TByteSink() = default;
  // Writes all of bytes; throws std::system_error when that fails.
  virtual void Write(std::string_view bytes) = 0;
};

// Opens the inputs by the names the options give.
class TInputOpener {
 public:
  virtual ~TInputOpener() = default;
  // The source of input; "-" is standard input. Throws TInputError (with
  // line 0) when it cannot be opened, std::bad_alloc when the source cannot
  // be allocated.
  virtual std::unique_ptr<TByteSource> Open(const std::string& input) = 0;
};

// The name of an input in the report and in messages: "<stdin>" for "-".
// Throws nothing but std::bad_alloc, for the copy.
std::string InputName(const std::string& input);

// The output goes to the sink in pieces of about this size.
inline constexpr std::size_t kOutputChunk = 1 << 16;
// A buffer that grew past this for one unusual system gives its memory back
// once it has been used, so that the run's memory stays bounded.
inline constexpr std::size_t kKeptOutputCapacity = 1 << 20;
inline constexpr std::size_t kKeptCellCapacity = 1 << 12;

inline void GiveBackIfLarge(std::string& buffer, std::size_t kept) {
  if (buffer.capacity() > kept) std::string().swap(buffer);
}

inline void GiveBackLargeCells(TSystemCells& cells) {
  for (auto& row : cells)
    for (std::string& cell : row)
      GiveBackIfLarge(cell, kKeptCellCapacity);
}

// The report text waiting for the sink.
class TOutput {
 public:
  explicit TOutput(TByteSink& sink) : sink_(sink) {}
  std::string& Pending() { return pending_; }
  void WriteIfFull() {
    if (pending_.size() >= kOutputChunk) Flush();
  }
  void Flush() {
    if (pending_.empty()) return;
    sink_.Write(pending_);
    pending_.clear();
    GiveBackIfLarge(pending_, kKeptOutputCapacity);
  }

 private:
  TByteSink& sink_;
  std::string pending_;
};

// How a run ended early, if it did.
struct TFailure {
  TExitStatus Status;
  std::string Message;  // without "gauss4: ", already visible; English, for the report
  bool Quiet = false;   // nothing is said (a closed pipe)
  std::string Said;     // Message in the user's language, for standard error; empty: Message
};

TFailure InputFailure(const TInputError& e);
TFailure WriteFailure(const std::system_error& e);
TFailure MemoryFailure();

// Thrown by a source whose reading a request to stop ended (a file waiting
// in poll(2) when SIGINT came): the inputs end there.
struct TReadStopped {};

// Calls back before every read, which may have to wait for more input.
class TWaitAnnouncingSource : public TByteSource {
 public:
  TWaitAnnouncingSource(TByteSource& source, std::function<void()> beforeRead)
      : source_(source), beforeRead_(std::move(beforeRead)) {}
  std::size_t Read(char* buffer, std::size_t size) override {
    beforeRead_();
    return source_.Read(buffer, size);
  }
  bool Ready() const noexcept override { return source_.Ready(); }

 private:
  TByteSource& source_;
  std::function<void()> beforeRead_;
};

// The reader's options for source: the run's, with the format the source
// fixes, if it does (a workbook's sheet is tab-separated text).
TReaderOptions ReaderOptions(const TReaderOptions& options, const TByteSource& source);

// The separator of the systems the reader has read so far: the run's, or
// the one the file says it uses where the user gave none (given false).
const TDecimalSeparator& SeparatorFor(const TSystemReader& reader, const TDecimalSeparator& run,
                                      bool given) noexcept;

// Tells err of each header that the reader found by its looks, unless
// reader is told already: a first system typed without a number is then not
// skipped unseen.
void NoticeHeaders(TReaderOptions& reader, std::ostream& err);

// Reads every input in order and hands each system to a consumer; the part
// of a run that is the same however many threads solve.
class TInputWalker {
 public:
  // inputs: read in order, "-" for standard input; none: standard input
  // alone. names: InputName of each. separator: the run's, given by the user
  // or not (SeparatorFor).
  TInputWalker(const TReaderOptions& reader, const std::vector<std::string>& inputs,
               TInputOpener& opener, const std::vector<std::string>& names,
               const TDecimalSeparator& separator, bool separatorGiven)
      : reader_(reader),
        inputs_(inputs),
        opener_(opener),
        names_(names),
        separator_(separator),
        separatorGiven_(separatorGiven) {}

  // Asked between systems (0: go on; else the signal that asks to stop):
  // Walk then ends after the system it has read, as it does at a source's
  // TReadStopped. None: never.
  void StopWhen(std::function<int()> stopRequested) { stopRequested_ = std::move(stopRequested); }
  int StopRequested() const { return stopRequested_ ? stopRequested_() : 0; }

  // For each system: consume(cells, number, name, line, separator), where cells may be
  // swapped with the consumer's own. beforeRead is called before each read
  // of input. Stops when keepGoing() is false or a stop is requested.
  // Returns the failure that ended the input, if any.
  template <typename TConsume, typename TKeepGoing>
  std::optional<TFailure> Walk(TConsume&& consume, TKeepGoing&& keepGoing,
                               const std::function<void()>& beforeRead) {
    auto cells = std::make_unique<TSystemCells>();
    long long number = 0;
    const auto goOn = [&] { return keepGoing() && StopRequested() == 0; };
    for (std::size_t i = 0; i < names_.size() && goOn(); ++i) {
      const std::string& name = names_[i];
      try {
        const std::unique_ptr<TByteSource> source = opener_.Open(Input(i));
        TWaitAnnouncingSource announcing(*source, beforeRead);
        TSystemReader reader(announcing, name, ReaderOptions(reader_, *source));
        while (goOn() && reader.Next(*cells))
          consume(cells, ++number, name, reader.FirstLine(),
                  SeparatorFor(reader, separator_, separatorGiven_));
      } catch (const TInputError& e) {
        return InputFailure(e);
      } catch (const std::bad_alloc&) {
        return MemoryFailure();
      } catch (const TReadStopped&) {
        return std::nullopt;
      }
    }
    return std::nullopt;
  }

  const TReaderOptions& Reader() const { return reader_; }
  const std::vector<std::string>& Names() const { return names_; }
  std::unique_ptr<TByteSource> Open(std::size_t i) { return opener_.Open(Input(i)); }

 private:
  const std::string& Input(std::size_t i) const {
    static const std::string kStandardInput = "-";
    return inputs_.empty() ? kStandardInput : inputs_[i];
  }

  const TReaderOptions& reader_;
  const std::vector<std::string>& inputs_;
  TInputOpener& opener_;
  const std::vector<std::string>& names_;
  const TDecimalSeparator& separator_;
  bool separatorGiven_;
  std::function<int()> stopRequested_;
};

// Reads, solves and writes each system in turn on this thread; anyError
// becomes true when some system ended in the error box. Returns the failure
// that ended the run, if any.
std::optional<TFailure> RunSerially(TInputWalker& walker, const TReportWriter& writer,
                                    TOutput& output, bool& anyError);

// How the systems of a run are solved and written: RunSerially, or another
// way to the same bytes (cli/'s run on several threads).
using TSolveAll = std::function<std::optional<TFailure>(
    TInputWalker& walker, const TReportWriter& writer, TOutput& output, bool& anyError)>;

// Runs every system of every input (inputs and separator as TInputWalker
// takes them) and writes the reports with writer to out in input order. Output is written in
// large blocks and flushed whenever more input has to be waited for, so a
// program feeding a pipe sees each answer as soon as its system is read. Bad
// input ends the run after the systems before it are written, and after the
// writer's end; each header found by its looks is told to err (NoticeHeaders); the message,
// "gauss4: <input>:<line>: <problem>" with the input's name shown as AppendVisible shows it, goes
// to err. Memory that runs out ends the run with esNoMemory (GMP's, for the exact reference, ends
// the program). Never throws, as long as reader.Delimiter is ';', ',' or none (TSystemReader
// refuses any other), solveAll throws nothing but std::bad_alloc and err is not set to throw.
//
// With stopRequested (TInputWalker::StopWhen), a request to stop ends the
// reading after a whole system; everything read is solved and written, the
// writer ends its output, and the run ends with esInterrupted + the signal
// and "interrupted by SIGINT" (a failed write or a lack of memory still
// wins).
TExitStatus RunReports(const TReportWriter& writer, const TReaderOptions& reader,
                       const std::vector<std::string>& inputs, const TDecimalSeparator& separator,
                       bool separatorGiven, TInputOpener& opener, TByteSink& out, std::ostream& err,
                       const TSolveAll& solveAll = RunSerially,
                       const std::function<int()>& stopRequested = {});

}  // namespace gauss::batch
