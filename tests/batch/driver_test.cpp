// The batch run in memory: inputs from strings, the report into a string,
// with one thread and with several.
#include "cli/driver.h"

#include <cerrno>
#include <csignal>
#include <map>
#include <new>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include <gtest/gtest.h>

#include "end_of_run_systems.h"
#include "test_random.h"

namespace gauss::batch {
namespace {

// Inputs by name, each read at most chunk bytes at a time; a name that is
// not there cannot be opened.
class TStringOpener : public TInputOpener {
 public:
  explicit TStringOpener(std::map<std::string, std::string> files, std::size_t chunk = 4096)
      : files_(std::move(files)), chunk_(chunk) {}
  std::unique_ptr<TByteSource> Open(const std::string& input) override {
    const auto file = files_.find(input);
    if (file == files_.end()) throw TInputError(input, 0, "cannot open: No such file or directory");
    return std::make_unique<TStringSource>(file->second, chunk_);
  }

 private:
  std::map<std::string, std::string> files_;
  std::size_t chunk_;
};

// Takes everything, or fails like a full disk once it holds limit bytes.
class TStringSink : public TByteSink {
 public:
  explicit TStringSink(std::size_t limit = std::string::npos) : limit_(limit) {}
  void Write(std::string_view bytes) override {
    if (Text.size() + bytes.size() > limit_)
      throw std::system_error(ENOSPC, std::generic_category());
    Text.append(bytes);
  }
  std::string Text;

 private:
  std::size_t limit_;
};

struct TRunResult {
  std::string Out;
  std::string Err;
  int Status;
  friend bool operator==(const TRunResult&, const TRunResult&) = default;
};

// The job counts compared with one job. Under qemu-user (the arm64 check)
// threads cannot be started, so only one job runs there.
#ifdef GAUSS_TESTS_WITHOUT_THREADS
const std::vector<unsigned> kManyJobs = {};
const std::vector<unsigned> kOneAndThreeJobs = {1};
#else
const std::vector<unsigned> kManyJobs = {2, 3, 8};
const std::vector<unsigned> kOneAndThreeJobs = {1, 3};
#endif

TRunResult RunInMemory(TBatchOptions options, TInputOpener& opener,
                       std::size_t outLimit = std::string::npos) {
  TStringSink sink(outLimit);
  std::ostringstream err;
  const TExitStatus status = RunBatch(options, opener, sink, err);
  return {sink.Text, err.str(), status};
}

TBatchOptions Options(std::vector<std::string> inputs, unsigned jobs,
                      TOutputFormat output = TOutputFormat::ofText) {
  TBatchOptions options;
  options.Inputs = std::move(inputs);
  options.Jobs = jobs;
  options.Output = output;
  return options;
}

const std::string kExample = testing::TsvLines(testing::kExampleSystem);
const std::string kExampleReport = testing::kExampleTextReport;

// Systems as a generator would write them: small integers and one-decimal
// numbers, with a stop every 7th system and a cell that is no number every
// 11th, so that every kind of report comes in.
std::string ManySystems(int count, testing::TTestRandom& random) {
  std::string text;
  for (int s = 1; s <= count; ++s) {
    std::string rows[4][5];
    for (auto& row : rows)
      for (std::string& cell : row) {
        const auto value = static_cast<int>(random.Between(-99, 99));
        cell = random.OneIn(4)
                   ? std::to_string(value / 10) + "." + std::to_string(std::abs(value) % 10)
                   : std::to_string(value / 10);
      }
    if (s % 7 == 0)
      for (int j = 0; j < 5; ++j)
        rows[1][j] = rows[0][j];
    if (s % 11 == 0) rows[2][1] = "x" + rows[2][1];
    for (const auto& row : rows)
      text += row[0] + "\t" + row[1] + "\t" + row[2] + "\t" + row[3] + "\t" + row[4] + "\n";
    if (s % 3 == 0) text += "\n";
  }
  return text;
}

TEST(DriverTest, ReportsAreNumberedAcrossInputsAndNamedByFileAndLine) {
  TStringOpener opener({{"a.tsv", kExample}, {"b.tsv", "\n\n" + kExample + "\n" + kExample}});
  for (unsigned jobs : kOneAndThreeJobs) {
    SCOPED_TRACE(jobs);
    const TRunResult result = RunInMemory(Options({"a.tsv", "b.tsv"}, jobs), opener);
    EXPECT_EQ(result.Out, "System 1 (a.tsv:1): completed\n" + kExampleReport +
                              "System 2 (b.tsv:3): completed\n" + kExampleReport +
                              "System 3 (b.tsv:8): completed\n" + kExampleReport);
    EXPECT_EQ(result.Err, "");
    EXPECT_EQ(result.Status, esOk);
  }
}

// Many pieces of one file, then another file: the second file's systems are
// numbered on from the first file's last, whatever the number of jobs, and
// every system of the first comes in order (counted by hand: 3000 + 1). The
// first file ends inside its last equation's line, so its last piece is what
// the splitter has left at the end of the file: its last line has no line
// end, as many editors save it.
TEST(DriverTest, NumberingGoesOnFromFileToFileAtEveryJobCount) {
  std::string many;
  for (int i = 0; i < 3000; ++i)
    many += kExample + "\n";
  many.resize(many.size() - 2);
  TStringOpener opener({{"many.tsv", many}, {"one.tsv", kExample}});
  std::vector<unsigned> jobs = kOneAndThreeJobs;
  jobs.insert(jobs.end(), kManyJobs.begin(), kManyJobs.end());
  for (unsigned count : jobs) {
    SCOPED_TRACE(count);
    const TRunResult result =
        RunInMemory(Options({"many.tsv", "one.tsv"}, count, TOutputFormat::ofJson), opener);
    ASSERT_EQ(result.Status, esOk);
    std::istringstream lines(result.Out);
    std::string line;
    long long expected = 0;
    while (std::getline(lines, line)) {
      ++expected;
      ASSERT_EQ(line.rfind("{\"system\":" + std::to_string(expected) + ",", 0), 0u) << line;
    }
    EXPECT_EQ(expected, 3001);
  }
}

// A failed write is the more serious fault: bad input found before the
// output could be written, in the same read, still ends the run with status 3
// when the output then fails.
TEST(DriverTest, AFailedWriteWinsOverBadInputFoundFirst) {
  std::string input;
  for (int i = 0; i < 10; ++i)
    input += kExample + "\n";
  input += "1\t2\n";
  TStringOpener opener({{"late.tsv", input}});
  for (unsigned jobs : kOneAndThreeJobs) {
    SCOPED_TRACE(jobs);
    const TRunResult result = RunInMemory(Options({"late.tsv"}, jobs), opener, 100);
    EXPECT_EQ(result.Status, esWriteFailed);
    EXPECT_NE(result.Err.find("cannot write the output"), std::string::npos) << result.Err;
  }
}

// The same when the output would take bytes again after its failed write
// (a disk that got room back): nothing more is written once a write failed,
// and the status stays that of the failed write.
TEST(DriverTest, NothingIsWrittenAfterAFailedWrite) {
  class TOnceFailingSink : public TByteSink {
   public:
    void Write(std::string_view bytes) override {
      if (!failed_ && Text.size() + bytes.size() > 100) {
        failed_ = true;
        throw std::system_error(ENOSPC, std::generic_category());
      }
      Text.append(bytes);
    }
    std::string Text;

   private:
    bool failed_ = false;
  };
  std::string input;
  for (int i = 0; i < 10; ++i)
    input += kExample + "\n";
  input += "1\t2\n";
  TStringOpener opener({{"late.tsv", input}});
  for (const TOutputFormat format :
       {TOutputFormat::ofText, TOutputFormat::ofJson, TOutputFormat::ofHtml}) {
    for (unsigned jobs : kOneAndThreeJobs) {
      SCOPED_TRACE(std::to_string(static_cast<int>(format)) + " " + std::to_string(jobs));
      TOnceFailingSink sink;
      std::ostringstream err;
      EXPECT_EQ(RunBatch(Options({"late.tsv"}, jobs, format), opener, sink, err), esWriteFailed);
      EXPECT_LE(sink.Text.size(), 100u);
      EXPECT_NE(err.str().find("cannot write the output"), std::string::npos) << err.str();
    }
  }
}

// A source that fails like a broken disk after its bytes.
class TFailingSource : public TByteSource {
 public:
  explicit TFailingSource(std::string bytes) : bytes_(std::move(bytes)), inner_(bytes_, 1000) {}
  std::size_t Read(char* buffer, std::size_t size) override {
    const std::size_t got = inner_.Read(buffer, size);
    if (got == 0) throw std::system_error(EIO, std::generic_category());
    return got;
  }

 private:
  std::string bytes_;
  TStringSource inner_;
};

// "in.tsv" as the string input, "failing.tsv" as the same bytes followed by
// a failing read.
class TMixedOpener : public TStringOpener {
 public:
  explicit TMixedOpener(const std::string& input)
      : TStringOpener({{"in.tsv", input}}, 777), input_(input) {}
  std::unique_ptr<TByteSource> Open(const std::string& input) override {
    if (input == "failing.tsv") return std::make_unique<TFailingSource>(input_);
    return TStringOpener::Open(input);
  }

 private:
  std::string input_;
};

// The same bytes for any number of threads, as a report and as JSON, on
// input that is read in pieces by the solving threads and on input that
// the reading thread reads itself, whatever goes wrong in it and wherever:
// the systems before a fault and the fault's message are those of one
// thread. The input comes in pieces that cut lines anywhere.
TEST(DriverTest, TheOutputIsTheSameForEveryNumberOfJobs) {
  testing::TTestRandom random(7);
  SCOPED_TRACE(random.Replay());
  const std::string systems = ManySystems(3000, random);
  // Somewhere late in the input, at the start of a system.
  const std::size_t late = systems.find("\n\n", systems.size() * 7 / 10) + 2;
  const std::string head = systems.substr(0, late), tail = systems.substr(late);
  std::string longCell = std::string(1500000, '7');
  std::string crlf;
  for (const char c : systems.substr(0, 200000))
    crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  std::string csv = systems;
  for (char& c : csv)
    if (c == '\t') c = ';';
  std::string backToBack = ManySystems(200, random);
  backToBack += ManySystems(200, random);
  // Systems larger than one read of the splitter: each cell "0." and 498
  // digits, so that a piece gathers whole systems over many reads.
  std::string longCells;
  for (int s = 0; s < 150; ++s) {
    for (int row = 0; row < 4; ++row) {
      for (int column = 0; column < 5; ++column) {
        longCells += column > 0 ? "\t0." : "0.";
        for (int d = 0; d < 498; ++d)
          longCells += static_cast<char>('0' + random.Between(0, 9));
      }
      longCells += '\n';
    }
    if (s % 5 != 4) longCells += '\n';
  }
  struct TCase {
    const char* Name;
    std::string Input;
  };
  const TCase cases[] = {
      {"Good", systems},
      {"NoEmptyLines", backToBack},
      {"ByteOrderMark", "\xEF\xBB\xBF" + systems},
      {"ByteOrderMarkLater", head + "\xEF\xBB\xBF" + tail},
      {"CarriageReturns", crlf},
      {"Semicolons", csv},
      {"FirstLineWithoutTab", "1 2 3 4 5\n" + systems},
      {"FiveCellsMissing", head + "1\t2\n" + tail},
      {"EmptyLineInASystem", head + "1\t2\t3\t4\t5\n\n" + tail},
      {"EndsInASystem", head + "1\t2\t3\t4\t5\n1\t2\t3\t4\t5"},
      {"InvalidUtf8", head + "1\t2\t\xFF\t4\t5\n" + tail},
      {"LongCell", head + "1\t" + longCell + "\t3\t4\t5\n" + tail},
      {"LongCells", longCells},
      {"LongCellsThenAFault", longCells + "1\t2\n" + systems.substr(0, 5000)},
      {"OnlyEmptyLines", "\n\r\n\n"},
      {"Nothing", ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    for (const TOutputFormat output : {TOutputFormat::ofText, TOutputFormat::ofJson}) {
      TMixedOpener opener(c.Input);
      for (const std::vector<std::string>& inputs :
           {std::vector<std::string>{"in.tsv"}, std::vector<std::string>{"in.tsv", "in.tsv"},
            std::vector<std::string>{"failing.tsv", "in.tsv"}}) {
        const TRunResult serial = RunInMemory(Options(inputs, 1, output), opener);
        for (unsigned jobs : kManyJobs) {
          SCOPED_TRACE(jobs);
          const TRunResult parallel = RunInMemory(Options(inputs, jobs, output), opener);
          EXPECT_EQ(parallel.Err, serial.Err);
          EXPECT_EQ(parallel.Status, serial.Status);
          EXPECT_TRUE(parallel.Out == serial.Out);
        }
      }
    }
  }
}

// What the table above compares, seen once: a fault late in the input is
// named by its line in the whole input.
TEST(DriverTest, AFaultLateInTheInputIsNamedByItsLine) {
  std::string input;
  for (int i = 0; i < 2000; ++i)
    input += kExample + "\n";
  input += "1\t2\t3\t4\t5\n\n";
  TStringOpener opener({{"late.tsv", input}});
  for (unsigned jobs : kOneAndThreeJobs) {
    SCOPED_TRACE(jobs);
    const TRunResult result =
        RunInMemory(Options({"late.tsv"}, jobs, TOutputFormat::ofJson), opener);
    EXPECT_EQ(result.Err,
              "gauss4: late.tsv:10002: incomplete system: an empty line after 1 of its 4 "
              "equations (the system begins at line 10001)\n");
    EXPECT_EQ(result.Status, esBadInput);
    EXPECT_NE(result.Out.find(R"({"system":2000,)"), std::string::npos);
    EXPECT_EQ(result.Out.find(R"({"system":2001,)"), std::string::npos);
  }
}

// Bad input ends the run after the systems before it, whichever thread
// solves them, and the next input is not opened.
TEST(DriverTest, BadInputStopsAfterTheSystemsBeforeIt) {
  testing::TTestRandom random(8);
  SCOPED_TRACE(random.Replay());
  const std::string systems = ManySystems(1000, random);
  TStringOpener opener({{"good.tsv", systems}, {"bad.tsv", systems + "1\t2\n" + systems}});
  struct TCase {
    std::vector<std::string> Inputs;
    std::string Err;
    std::size_t SystemsBefore;
  };
  const TCase cases[] = {
      {{"good.tsv", "bad.tsv", "good.tsv"},
       "gauss4: bad.tsv:4334: expected 5 tab-separated cells, found 2\n",
       2000},
      {{"good.tsv", "missing.tsv", "good.tsv"},
       "gauss4: missing.tsv: cannot open: No such file or directory\n",
       1000},
  };
  for (const TCase& c : cases) {
    for (const TOutputFormat output : {TOutputFormat::ofText, TOutputFormat::ofJson}) {
      const TRunResult serial = RunInMemory(Options(c.Inputs, 1, output), opener);
      EXPECT_EQ(serial.Err, c.Err);
      EXPECT_EQ(serial.Status, esBadInput);
      const std::string last = output == TOutputFormat::ofJson
                                   ? R"({"system":)" + std::to_string(c.SystemsBefore) + ","
                                   : "System " + std::to_string(c.SystemsBefore) + " (";
      const std::string next = output == TOutputFormat::ofJson
                                   ? R"({"system":)" + std::to_string(c.SystemsBefore + 1) + ","
                                   : "System " + std::to_string(c.SystemsBefore + 1) + " (";
      EXPECT_NE(serial.Out.find(last), std::string::npos);
      EXPECT_EQ(serial.Out.find(next), std::string::npos);
      for (unsigned jobs : kManyJobs) {
        SCOPED_TRACE(jobs);
        EXPECT_TRUE(RunInMemory(Options(c.Inputs, jobs, output), opener) == serial);
      }
    }
  }
}

// A program feeding a pipe gets each answer before the next read, which may
// wait for it to send more.
TEST(DriverTest, EverythingReadIsWrittenBeforeTheNextRead) {
  class TWatchingSource : public TByteSource {
   public:
    TWatchingSource(const TStringSink& sink, std::vector<std::size_t>& seen)
        : sink_(sink), seen_(seen) {}
    std::size_t Read(char* buffer, std::size_t size) override {
      seen_.push_back(sink_.Text.size());
      return inner_.Read(buffer, size);
    }

   private:
    const TStringSink& sink_;
    std::vector<std::size_t>& seen_;
    const std::string bytes_ = kExample + kExample + kExample;
    TStringSource inner_{bytes_, kExample.size()};
  };
  class TOpener : public TInputOpener {
   public:
    TOpener(const TStringSink& sink, std::vector<std::size_t>& seen) : sink_(sink), seen_(seen) {}
    std::unique_ptr<TByteSource> Open(const std::string&) override {
      return std::make_unique<TWatchingSource>(sink_, seen_);
    }

   private:
    const TStringSink& sink_;
    std::vector<std::size_t>& seen_;
  };
  TStringSink sink;
  std::vector<std::size_t> seen;
  TOpener opener(sink, seen);
  std::ostringstream err;
  ASSERT_EQ(RunBatch(Options({}, 1, TOutputFormat::ofJson), opener, sink, err), esOk);
  const std::size_t line = sink.Text.size() / 3;
  EXPECT_EQ(seen, (std::vector<std::size_t>{0, line, 2 * line, 3 * line}));
}

TEST(DriverTest, AFailedWriteHasItsOwnStatus) {
  testing::TTestRandom random(9);
  SCOPED_TRACE(random.Replay());
  TStringOpener opener({{"many.tsv", ManySystems(500, random)}});
  for (unsigned jobs : kOneAndThreeJobs) {
    SCOPED_TRACE(jobs);
    const TRunResult result = RunInMemory(Options({"many.tsv"}, jobs), opener, 100000);
    EXPECT_EQ(result.Err, "gauss4: cannot write the output: No space left on device\n");
    EXPECT_EQ(result.Status, esWriteFailed);
    EXPECT_LE(result.Out.size(), 100000u);
  }
}

// Memory that runs out is said, with its own status; the systems before the
// failed read are still written.
TEST(DriverTest, RunningOutOfMemoryIsReported) {
  class TExhaustedSource : public TByteSource {
   public:
    std::size_t Read(char* buffer, std::size_t size) override {
      if (done_) throw std::bad_alloc();
      done_ = true;
      return inner_.Read(buffer, size);
    }

   private:
    bool done_ = false;
    TStringSource inner_{kExample};
  };
  class TOpener : public TInputOpener {
   public:
    std::unique_ptr<TByteSource> Open(const std::string&) override {
      return std::make_unique<TExhaustedSource>();
    }
  } opener;
  for (unsigned jobs : kOneAndThreeJobs) {
    SCOPED_TRACE(jobs);
    const TRunResult result = RunInMemory(Options({"x.tsv"}, jobs), opener);
    EXPECT_EQ(result.Out, "System 1 (x.tsv:1): completed\n" + kExampleReport);
    EXPECT_EQ(result.Err, "gauss4: out of memory\n");
    EXPECT_EQ(result.Status, esNoMemory);
  }
}

// A system whose exact reference is refused (a cell of 5001 digits after
// the separator) counts as a system's error: status 1, the runs before and
// after it as usual, at every number of jobs.
TEST(DriverTest, ARefusedExactReferenceIsASystemsError) {
  const std::string tiny = "0." + std::string(5000, '0') + "1";
  const std::string hostile =
      "1\t" + tiny + "\t0\t0\t1\n0\t1\t0\t0\t2\n0\t0\t1\t0\t3\n0\t0\t0\t1\t4\n";
  TStringOpener opener({{"x.tsv", kExample + hostile + kExample}});
  for (unsigned jobs : kOneAndThreeJobs) {
    SCOPED_TRACE(jobs);
    TBatchOptions options = Options({"x.tsv"}, jobs, TOutputFormat::ofJson);
    options.Protocol.Exact = true;
    const TRunResult result = RunInMemory(options, opener);
    EXPECT_EQ(result.Status, esSystemError);
    EXPECT_EQ(result.Err, "");
    EXPECT_NE(result.Out.find(R"({"system":2,"outcome":"completed",)"), std::string::npos);
    EXPECT_NE(
        result.Out.find(
            R"("exact":{"refused":"přesný výpočet vynechán: číslo v rovnici 1 u x2 má v zápisu bez exponentu více než 5000 číslic"},"input":"x.tsv:5"})"),
        std::string::npos);
    EXPECT_NE(result.Out.find(R"({"system":3,"outcome":"completed",)"), std::string::npos);
    options.Protocol.Exact = false;
    EXPECT_EQ(RunInMemory(options, opener).Status, esOk);
  }
}

// A request to stop (SIGINT, SIGTERM) ends the run on a whole record at
// every number of jobs: what is written is the uninterrupted run's output up
// to the end of some system's report, with status 128 + the signal and its
// message; the HTML page is closed.
TEST(DriverTest, AStopRequestEndsOnAWholeRecord) {
  testing::TTestRandom random(13);
  SCOPED_TRACE(random.Replay());
  const std::string systems = ManySystems(4000, random);
  // Asks to stop once the reader has read some 60 KB.
  class TCountingOpener : public TInputOpener {
   public:
    explicit TCountingOpener(const std::string& bytes) : bytes_(bytes) {}
    std::unique_ptr<TByteSource> Open(const std::string&) override {
      class TSource : public TByteSource {
       public:
        TSource(const std::string& bytes, std::size_t& read) : inner_(bytes, 3000), read_(read) {}
        std::size_t Read(char* buffer, std::size_t size) override {
          const std::size_t got = inner_.Read(buffer, size);
          read_ += got;
          return got;
        }
        bool Ready() const noexcept override { return true; }

       private:
        TStringSource inner_;
        std::size_t& read_;
      };
      return std::make_unique<TSource>(bytes_, Read);
    }
    std::size_t Read = 0;

   private:
    const std::string& bytes_;
  };
  for (const TOutputFormat output :
       {TOutputFormat::ofText, TOutputFormat::ofJson, TOutputFormat::ofHtml}) {
    SCOPED_TRACE(static_cast<int>(output));
    TCountingOpener whole(systems);
    TBatchOptions options = Options({"x.tsv"}, 1, output);
    if (output == TOutputFormat::ofHtml)
      options.Protocol = {.Steps = true, .Exact = true, .Input = true};
    const TRunResult full = RunInMemory(options, whole);
    const std::string end = output == TOutputFormat::ofJson   ? "}\n"
                            : output == TOutputFormat::ofHtml ? "</section>\n"
                                                              : "\n\n";
    for (unsigned jobs : kOneAndThreeJobs) {
      for (const int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(jobs);
        TCountingOpener opener(systems);
        options.Jobs = jobs;
        options.StopRequested = [&opener, signal] { return opener.Read > 60000 ? signal : 0; };
        const TRunResult stopped = RunInMemory(options, opener);
        EXPECT_EQ(stopped.Status, 128 + signal);
        EXPECT_EQ(stopped.Err, std::string("gauss4: interrupted by ") +
                                   (signal == SIGINT ? "SIGINT" : "SIGTERM") + "\n");
        std::string out = stopped.Out;
        if (output == TOutputFormat::ofHtml) {
          const std::string close = "</body>\n</html>\n";
          ASSERT_TRUE(out.ends_with(close));
          out = out.substr(0, out.rfind("<p class=\"failure\">"));
        }
        // Less than all, more than nothing, and a prefix ending on a record.
        EXPECT_LT(out.size(), full.Out.size() / 2);
        EXPECT_GT(out.size(), 1000u);
        EXPECT_TRUE(out.ends_with(end));
        EXPECT_EQ(full.Out.substr(0, out.size()), out);
      }
    }
  }
}

// A file name reaches the terminal as a cell does: its control characters
// as pictures, a bidirectional control as its code, bytes that are not
// UTF-8 as U+FFFD.
TEST(DriverTest, FileNamesAreShownHarmlessly) {
  const std::string name = "e\x1B]0;X\x07\xE2\x80\xAEvsc.\xFF.tsv";
  const std::string shown = "e\u241B]0;X\u2407<U+202E>vsc.\uFFFD.tsv";
  TStringOpener opener(std::map<std::string, std::string>{{name, kExample + "1\n"}});
  const TRunResult result = RunInMemory(Options({name, "missing\x1B[2J"}, 1), opener);
  EXPECT_EQ(result.Out, "System 1 (" + shown + ":1): completed\n" + kExampleReport);
  EXPECT_EQ(result.Err, "gauss4: " + shown + ":5: expected 5 tab-separated cells, found 1\n");
  TStringOpener none(std::map<std::string, std::string>{});
  EXPECT_EQ(RunInMemory(Options({"missing\x1B[2J"}, 1), none).Err,
            "gauss4: missing\u241B[2J: cannot open: No such file or directory\n");
}

TEST(DriverTest, RefusedSeparators) {
  struct TCase {
    const char* Separator;
    std::optional<char> Delimiter;
    std::string Refused;  // empty: accepted
  };
  const std::string digit = "a digit cannot be the decimal separator";
  const std::string exponent = "'e' and 'E' begin the exponent and cannot be the decimal separator";
  const std::string sign = "a sign cannot be the decimal separator";
  const std::string space = "white space cannot be the decimal separator";
  const std::string control = "a control character cannot be the decimal separator";
  const std::string invisible = "an invisible or format character cannot be the decimal separator";
  const TCase cases[] = {
      {".", std::nullopt, ""},
      {",", std::nullopt, ""},
      {",", ';', ""},
      {"\u066B", std::nullopt, ""},  // Arabic decimal separator
      {"\u00B7", std::nullopt, ""},  // middle dot
      {"'", std::nullopt, ""},
      {"0", std::nullopt, digit},
      {"5", std::nullopt, digit},
      {"9", std::nullopt, digit},
      {"e", std::nullopt, exponent},
      {"E", std::nullopt, exponent},
      {"+", std::nullopt, sign},
      {"-", std::nullopt, sign},
      {" ", std::nullopt, space},
      {"\t", std::nullopt, space},
      {"\r", std::nullopt, space},
      {"\n", std::nullopt, space},
      {"\u00A0", std::nullopt, space},  // no-break space
      {"\u2000", std::nullopt, space},  // en quad, the first of U+2000 to U+200A
      {"\u2009", std::nullopt, space},  // thin space
      {"\u200A", std::nullopt, space},  // hair space, the last of U+2000 to U+200A
      {"\u3000", std::nullopt, space},  // ideographic space
      {"\x01", std::nullopt, control},
      {"\x1B", std::nullopt, control},
      {"\x7F", std::nullopt, control},
      {"\u0085", std::nullopt, space},    // NEL is white space too
      {"\u0080", std::nullopt, control},  // the first C1 control
      {"\u009B", std::nullopt, control},
      {"\u009F", std::nullopt, control},        // the last C1 control
      {"\u200B", std::nullopt, invisible},      // zero width space
      {"\uFEFF", std::nullopt, invisible},      // the byte order mark, a zero width no-break space
      {"\u00AD", std::nullopt, invisible},      // soft hyphen
      {"\u2060", std::nullopt, invisible},      // word joiner
      {"\u200D", std::nullopt, invisible},      // zero width joiner
      {"\u202E", std::nullopt, invisible},      // right-to-left override
      {"\u2066", std::nullopt, invisible},      // left-to-right isolate
      {"\uFE0F", std::nullopt, invisible},      // a variation selector
      {"\u3164", std::nullopt, invisible},      // Hangul filler
      {"\U000E0041", std::nullopt, invisible},  // a tag
      {"\u2028", std::nullopt, space},          // the line separator is white space
      {"\u2010", std::nullopt, ""},             // a hyphen is seen
      {",", ',', "the CSV delimiter ',' cannot also be the decimal separator"},
      {";", ';', "the CSV delimiter ';' cannot also be the decimal separator"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(std::string(c.Separator)));
    const auto separator = TDecimalSeparator::FromUtf8(c.Separator);
    ASSERT_TRUE(separator);
    EXPECT_EQ(RefusedSeparator(*separator, c.Delimiter), c.Refused);
  }
}

}  // namespace
}  // namespace gauss::batch
