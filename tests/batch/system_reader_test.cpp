#include "batch/system_reader.h"

#include <cerrno>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include <gtest/gtest.h>

namespace gauss::batch {
namespace {

// What a reader gives for a whole input: the systems (their first line and
// cells) and, when it fails, the error's text.
struct TReadOutcome {
  std::vector<long> firstLines;
  std::vector<TSystemCells> systems;
  std::string error;
};

TReadOutcome ReadAll(std::string_view bytes, std::size_t chunk) {
  TStringSource source(bytes, chunk);
  TSystemReader reader(source, "marks.tsv");
  TReadOutcome outcome;
  TSystemCells cells;
  try {
    while (reader.Next(cells)) {
      outcome.firstLines.push_back(reader.FirstLine());
      outcome.systems.push_back(cells);
    }
  } catch (const TInputError& e) {
    outcome.error = e.what();
    EXPECT_FALSE(reader.Next(cells)) << "a reader that failed gives nothing more";
  }
  return outcome;
}

TSystemCells Uniform(const std::string& cell) {
  TSystemCells cells;
  for (auto& row : cells)
    for (auto& c : row)
      c = cell;
  return cells;
}

std::string Line(const std::string& cell) {
  return cell + "\t" + cell + "\t" + cell + "\t" + cell + "\t" + cell;
}

// Four equal lines, each of five equal cells, with the given line end.
std::string System(const std::string& cell, const std::string& end = "\n") {
  std::string text;
  for (int i = 0; i < 4; ++i)
    text += Line(cell) + end;
  return text;
}

struct TReaderCase {
  const char* name;
  std::string input;
  std::vector<long> firstLines;
  std::vector<TSystemCells> systems;
  std::string error;  // empty when the input is well formed
};

std::vector<TReaderCase> ReaderCases() {
  const TSystemCells example = {{{"-1", "1", "3", "2", "10"},
                                 {"3", "2", "1", "-1", "0"},
                                 {"2", "3", "-1", "1", "0"},
                                 {"1", "-1", "2", "3", "15"}}};
  TSystemCells mixed = Uniform("1");
  mixed[0] = {"", " 2 ", "1\r5", "", std::string("a\0b", 3)};
  return {
      {"Empty", "", {}, {}, ""},
      {"OnlyEmptyLines", "\n\r\n\n", {}, {}, ""},
      {"Example",
       "-1\t1\t3\t2\t10\n3\t2\t1\t-1\t0\n2\t3\t-1\t1\t0\n1\t-1\t2\t3\t15\n",
       {1},
       {example},
       ""},
      {"LastLineWithoutLineEnd",
       System("7").substr(0, System("7").size() - 1),
       {1},
       {Uniform("7")},
       ""},
      {"CrLf", System("7", "\r\n"), {1}, {Uniform("7")}, ""},
      {"CrLfLastLineWithoutLf",
       System("7", "\r\n").substr(0, System("7", "\r\n").size() - 1),
       {1},
       {Uniform("7")},
       ""},
      // Only the one CR just before the end goes; any other is part of a cell.
      {"SecondCrStaysInTheCell", System("7\r", "\r\n"), {1}, {Uniform("7\r")}, ""},
      {"EmptyLinesBetweenAndAround",
       "\n\n" + System("1") + "\n\r\n" + System("2") + "\n",
       {3, 9},
       {Uniform("1"), Uniform("2")},
       ""},
      {"SystemsBackToBack", System("1") + System("2"), {1, 5}, {Uniform("1"), Uniform("2")}, ""},
      {"CellsAsTheyStand",
       std::string("\t 2 \t1\r5\t\ta") + '\0' + "b\n" + Line("1") + "\n" + Line("1") + "\n" +
           Line("1") + "\n",
       {1},
       {mixed},
       ""},
      {"EmptyCells", System(""), {1}, {Uniform("")}, ""},
      {"TooFewCells",
       System("1") + "\n1\t2\t3\n",
       {1},
       {Uniform("1")},
       "marks.tsv:6: expected 5 tab-separated cells, found 3"},
      {"TooManyCells",
       Line("1") + "\t6\n",
       {},
       {},
       "marks.tsv:1: expected 5 tab-separated cells, found 6"},
      {"SpacesAreNotAnEmptyLine",
       System("1") + "  \n",
       {1},
       {Uniform("1")},
       "marks.tsv:5: expected 5 tab-separated cells, found 1"},
      {"EmptyLineInsideASystem",
       "\n" + Line("1") + "\n" + Line("1") + "\n\n",
       {},
       {},
       "marks.tsv:4: incomplete system: an empty line after 2 of its 4 equations (the system "
       "begins at line 2)"},
      {"InputEndsInsideASystem",
       System("1") + "\n" + Line("1") + "\n" + Line("1") + "\n" + Line("1"),
       {1},
       {Uniform("1")},
       "marks.tsv:6: incomplete system: the input ends after 3 of its 4 equations"},
      {"InvalidUtf8",
       System("1") + Line("1") + "\n1\t\xC3\t3\t4\t5\n",
       {1},
       {Uniform("1")},
       "marks.tsv:6: invalid UTF-8 (byte 0xC3 at column 3)"},
      // The line is checked before its cells are counted.
      {"InvalidUtf8BeforeCellCount",
       "\xFF\n",
       {},
       {},
       "marks.tsv:1: invalid UTF-8 (byte 0xFF at column 1)"},
  };
}

TEST(SystemReaderTest, ReadsSystemsAndNamesTheLineOfEachFault) {
  // Every chunk size cuts the input somewhere else: inside a UTF-8 sequence,
  // between CR and LF, right after a line end.
  for (const TReaderCase& c : ReaderCases()) {
    for (std::size_t chunk : {1, 2, 3, 7, 65536}) {
      SCOPED_TRACE(std::string(c.name) + ", chunks of " + std::to_string(chunk));
      const TReadOutcome outcome = ReadAll(c.input, chunk);
      EXPECT_EQ(outcome.firstLines, c.firstLines);
      EXPECT_EQ(outcome.systems, c.systems);
      EXPECT_EQ(outcome.error, c.error);
    }
  }
}

TEST(SystemReaderTest, LongLinesAcrossManyBuffers) {
  const std::string cell(200000, '9');
  const TReadOutcome outcome = ReadAll(System(cell), 65536);
  ASSERT_EQ(outcome.systems.size(), 1u);
  EXPECT_EQ(outcome.systems[0], Uniform(cell));
  EXPECT_EQ(outcome.error, "");
}

// Hands out its bytes, then fails the way a broken disk or a directory does.
class TFailingSource : public TByteSource {
 public:
  explicit TFailingSource(std::string bytes) : bytes_(std::move(bytes)) {}
  std::size_t Read(char* buffer, std::size_t size) override {
    if (bytes_.empty()) throw std::system_error(EIO, std::generic_category());
    TStringSource rest(bytes_);
    const std::size_t count = rest.Read(buffer, size);
    bytes_.erase(0, count);
    return count;
  }

 private:
  std::string bytes_;
};

TEST(SystemReaderTest, AFailedReadNamesTheLineBeingRead) {
  TFailingSource source(System("1") + "\n" + Line("2") + "\n");
  TSystemReader reader(source, "marks.tsv");
  TSystemCells cells;
  ASSERT_TRUE(reader.Next(cells));
  try {
    reader.Next(cells);
    FAIL() << "the failed read was not reported";
  } catch (const TInputError& e) {
    EXPECT_STREQ(e.what(), "marks.tsv:7: cannot read: Input/output error");
    EXPECT_EQ(e.Input(), "marks.tsv");
    EXPECT_EQ(e.Line(), 7);
    EXPECT_EQ(e.Problem(), "cannot read: Input/output error");
  }
}

TEST(InputErrorTest, WithoutALineNamesOnlyTheInput) {
  EXPECT_STREQ(TInputError("marks.tsv", 0, "cannot open").what(), "marks.tsv: cannot open");
  EXPECT_STREQ(TInputError("<stdin>", 12, "x").what(), "<stdin>:12: x");
}

}  // namespace
}  // namespace gauss::batch
