/*
 * Carries a batch run from its inputs to an exit status. RunReports sets up the walker and the
 * output buffer, lets solveAll take the systems through the writer, then settles which failure
 * counts and tells err. In RunSerially the walker calls back with each system, and two lambdas
 * share one failure record. Report text gathers in the buffer and goes to the sink when that is
 * full, before a read and at the end.
 */
#include "batch/batch_run.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <new>

#include "batch/visible_text.h"
#include "core/messages.h"

namespace gauss::batch {

namespace {

std::string Located(std::string_view inputName, long line, std::string_view problem) {
  std::string message = VisibleText(inputName);
  if (line > 0) message += ":" + std::to_string(line);
  message += ": ";
  AppendVisible(message, problem);
  return message;
}

}  // namespace

std::string InputName(const std::string& input) {
  return input == "-" ? "<stdin>" : input;
}

TFailure InputFailure(const TInputError& e) {
  return {esBadInput, Located(e.Input(), e.Line(), e.Problem()), false,
          Located(e.Input(), e.Line(), e.Said())};
}

// A closed pipe (the reader has all it wants, as "gauss4 ... | head") ends
// the run quietly.
TFailure WriteFailure(const std::system_error& e) {
  TBilingual message = Bilingual("cannot write the output: %1", {}, e.code().value());
  return {esWriteFailed, std::move(message.English), e.code().value() == EPIPE,
          std::move(message.Local)};
}

TFailure MemoryFailure() {
  return {esNoMemory, "out of memory", false, Tr("out of memory")};
}

TReaderOptions ReaderOptions(const TReaderOptions& options, const TByteSource& source) {
  // Changing a copy confines the format to this source; the next input starts from the run's own
  // options again.
  TReaderOptions forSource = options;
  if (source.TabSeparated()) {
    forSource.Format = TInputFormat::ifTsv;
    forSource.Delimiter.reset();
  }
  return forSource;
}

const TDecimalSeparator& SeparatorFor(const TSystemReader& reader, const TDecimalSeparator& run,
                                      bool given) noexcept {
  // Static, because the caller gets a reference that has to outlive the call.
  static const TDecimalSeparator kComma = *TDecimalSeparator::FromUtf8(",");
  static const TDecimalSeparator kPoint;
  if (given) return run;
  const std::optional<char> file = reader.FileSeparator();
  if (!file) return run;
  return *file == ',' ? kComma : kPoint;
}

void NoticeHeaders(TReaderOptions& reader, std::ostream& err) {
  if (reader.OnHeader) return;
  reader.OnHeader = [&err](const std::string& input, long line) {
    err << "gauss4: "
        << Located(input, line, Tr("the line is taken for a header: none of its cells is a number"))
        << '\n';
  };
}

std::optional<TFailure> RunSerially(TInputWalker& walker, const TReportWriter& writer,
                                    TOutput& output, bool& anyError) {
  bool writeFailed = false;
  std::optional<TFailure> failure;
  const auto consume = [&](std::unique_ptr<TSystemCells>& cells, long long number,
                           const std::string& name, long line, const TDecimalSeparator& separator) {
    const bool failed =
        writer.AppendSystem(output.Pending(), *cells, number, name, line, separator);
    anyError = failed || anyError;
    // Only after the writer has used the cells; Walk reads the next system into the same object.
    GiveBackLargeCells(*cells);
    try {
      // Walk does not catch std::system_error, so the failure is recorded here and keepGoing then
      // ends the walk.
      output.WriteIfFull();
    } catch (const std::system_error& e) {
      failure = WriteFailure(e);
      writeFailed = true;
    }
  };
  const auto flush = [&] {
    // A Write that threw left its text in the buffer; another flush would send it again.
    if (writeFailed) return;
    try {
      output.Flush();
    } catch (const std::system_error& e) {
      failure = WriteFailure(e);
      writeFailed = true;
    }
  };
  std::optional<TFailure> inputFailure = walker.Walk(
      consume, [&] { return !writeFailed; }, flush);
  // Sends what was added since the last read, also when bad input ended the walk.
  flush();
  return failure ? failure : inputFailure;
}

TExitStatus RunReports(const TReportWriter& writer, const TReaderOptions& reader,
                       const std::vector<std::string>& inputs, const TDecimalSeparator& separator,
                       bool separatorGiven, TInputOpener& opener, TByteSink& out, std::ostream& err,
                       const TSolveAll& solveAll, const std::function<int()>& stopRequested) {
  std::optional<TFailure> failure;
  bool anyError = false;
  try {
    std::vector<std::string> names;
    for (const std::string& input : inputs)
      names.push_back(InputName(input));
    // The walker loops over the names, so standard input needs one even when inputs is empty.
    if (names.empty()) names.push_back(InputName("-"));

    // A copy, as NoticeHeaders changes it. It and names are declared before walker, which keeps
    // references to both.
    TReaderOptions readerOptions = reader;
    NoticeHeaders(readerOptions, err);
    TInputWalker walker(readerOptions, inputs, opener, names, separator, separatorGiven);
    walker.StopWhen(stopRequested);
    TOutput output(out);
    writer.AppendBegin(output.Pending());
    failure = solveAll(walker, writer, output, anyError);
    // A signal replaces bad input, but not a failed write or a lack of memory. SIGINT (2) gives
    // 128 + 2 = 130.
    if (const int signal = walker.StopRequested();
        signal != 0 && (!failure || failure->Status < esWriteFailed)) {
      TBilingual message = signal == SIGINT    ? Bilingual("interrupted by SIGINT")
                           : signal == SIGTERM ? Bilingual("interrupted by SIGTERM")
                                               : Bilingual("interrupted by a signal");
      failure = TFailure{static_cast<TExitStatus>(esInterrupted + signal),
                         std::move(message.English), false, std::move(message.Local)};
    }
    // The writer ends its output after the last system, also when bad input
    // or a signal ended the run (and says so), but not when nothing more can
    // be written.
    if (!failure || failure->Status == esBadInput || failure->Status > esNoMemory) {
      writer.AppendEnd(output.Pending(), failure ? failure->Message : std::string());
      try {
        output.Flush();
      } catch (const std::system_error& e) {
        // Replaces an earlier bad-input or signal failure, so the run ends with esWriteFailed.
        failure = WriteFailure(e);
      }
    }
  } catch (const std::bad_alloc&) {
    failure = MemoryFailure();
  }
  if (failure) {
    // A closed pipe skips the message but still returns esWriteFailed.
    if (!failure->Quiet) {
      err << "gauss4: " << (failure->Said.empty() ? failure->Message : failure->Said) << '\n'
          << std::flush;
    }
    return failure->Status;
  }
  return anyError ? esSystemError : esOk;
}

}  // namespace gauss::batch
