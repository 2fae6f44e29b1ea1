// The batch tool's run with files and threads: the inputs opened by their
// paths, the reports written to a file descriptor, and the run on several
// threads, byte for byte the same as batch/'s run in memory. The program
// gauss4 only turns its command line into TBatchOptions; tests run the same
// driver in memory.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "batch/batch_run.h"
#include "batch/report_writer.h"
#include "batch/system_reader.h"
#include "core/decimal_separator.h"
#include "core/solver_variant.h"
#include "study/protocol_options.h"

namespace gauss::batch {

// The report, JSON lines, or the HTML page of the study protocol.
// ofSheet: one CSV row per system (batch/sheet_report.h), after a header row.
enum class TOutputFormat { ofText, ofJson, ofHtml, ofSheet };

struct TBatchOptions {
  TSolverVariant Variant = TSolverVariant::svKivoPro;
  TDecimalSeparator Separator;
  // Whether Separator was given: then it holds for every input; else a CSV
  // file read with the separator it says it uses (TSystemReader::FileSeparator).
  bool SeparatorGiven = false;
  TOutputFormat Output = TOutputFormat::ofText;
  // The delimiter of ofSheet's rows (SheetDelimiter of the run's separator).
  char SheetDelimiter = ',';
  // What each report adds: the steps, the exact reference, the input (the
  // HTML page wants all three).
  TProtocolOptions Protocol;
  TReaderOptions Reader;
  // Systems solved at the same time. 1: everything on the calling thread.
  unsigned Jobs = 1;
  // Read in order; "-" is standard input. None: standard input alone.
  std::vector<std::string> Inputs;
  // Asked before each read and between systems: 0 while the run may go on,
  // else the signal that asks it to stop (StopSignal, cli/stop_signals.h).
  // Reading then ends after the last whole system, every system read before
  // is solved and written, the HTML page is closed, and the run ends with
  // esInterrupted + the signal and "interrupted by SIGINT". None: never.
  std::function<int()> StopRequested;
};

// An open file descriptor, written with write(2); the caller keeps it.
class TFileSink : public TByteSink {
 public:
  explicit TFileSink(int fd) noexcept : fd_(fd) {}
  // Writes again after EINTR and after a short write; the std::system_error
  // carries the errno of the write that failed. Allocates nothing but the
  // exception.
  void Write(std::string_view bytes) override;

 private:
  int fd_;
};

// An open file descriptor, read with read(2); the caller keeps it and closes it.
class TFileSource : public TByteSource {
 public:
  explicit TFileSource(int fd) noexcept : fd_(fd) {}
  // Reads again after EINTR; the std::system_error carries the errno of the
  // read that failed. Allocates nothing but the exception.
  std::size_t Read(char* buffer, std::size_t size) override;

 private:
  int fd_;
};

// Files by their paths, read with read(2); "-" is file descriptor 0.
class TFileOpener : public TInputOpener {
 public:
  // Opens with open(2), close-on-exec; the source closes the file (but not
  // file descriptor 0) when it is destroyed. The TInputError's problem is
  // "cannot open: " and strerror's text.
  std::unique_ptr<TByteSource> Open(const std::string& input) override;
  // A descriptor that becomes readable when the run is to stop
  // (StopWakeFd): a read that waits for input then ends at once, and the
  // source reads nothing more. -1 (the default): none.
  void WakeOn(int fd) noexcept { wakeFd_ = fd; }

 private:
  int wakeFd_ = -1;
};

// Bounds what each thread reserves of the address space, so that a run with
// many jobs starts wherever one job would: thread stacks of 1 MiB instead of
// the 8 MiB default, and, under a limit on the address space or the data
// (ulimit -v, ulimit -d), one malloc arena for all threads instead of one of
// 64 MiB each. For the process, before any thread is started; a program
// calls it once at its start. Neither fails nor allocates; where a setting
// cannot be made, the default stays.
void BoundThreadMemory() noexcept;

// The writer of options.Output, with the parts of the protocol that
// options.Protocol asks for (the HTML page has them all). Throws nothing but
// std::bad_alloc.
std::unique_ptr<TReportWriter> MakeReportWriter(const TBatchOptions& options);

// Runs every system of every input and writes the reports to out in input
// order, byte for byte the same for any number of jobs. Output is written in
// large blocks and flushed whenever more input has to be waited for, so a
// program feeding a pipe sees each answer as soon as its system is read. Bad
// input ends the run after the systems before it are written; the message,
// "gauss4: <input>:<line>: <problem>" with the input's name shown as
// AppendVisible shows it, goes to err. Memory that runs out ends the run with
// esNoMemory (GMP's, for the exact reference, ends the program), and the
// threads of a run with Jobs > 1 are joined before it returns. Never throws,
// as long as options.Reader.Delimiter is ';', ',' or none (TSystemReader
// refuses any other) and err is not set to throw.
TExitStatus RunBatch(const TBatchOptions& options, TInputOpener& inputs, TByteSink& out,
                     std::ostream& err);

}  // namespace gauss::batch
