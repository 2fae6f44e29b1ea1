/*
 * Feeds byte strings to TSystemReader and checks what comes out: systems of 4 rows by 5 cells, the
 * line each system begins on, and the exact text of the error that ends a bad input. Most tests
 * walk a table of cases, cut the input into chunks, call Next until it returns false or throws
 * TInputError, and compare what was collected up to then. FirstLine belongs to the system that
 * Next has just given, so it is asked after each successful call. Format, Delimiter and
 * FileSeparator are asked once the reading is over. Two small byte sources stand in for an endless
 * input and for a read that fails.
 */
#include "batch/system_reader.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include <gtest/gtest.h>

namespace gauss::batch {
namespace {

// What a reader gives for a whole input: the systems (their first line and
// cells) and, when it fails, the error's text.
struct TReadOutcome {
  // Runs parallel to Systems: entry i is the line on which Systems[i] begins, counted from 1.
  std::vector<long> FirstLines;
  std::vector<TSystemCells> Systems;
  // Stays empty when the input was read to its end. Systems read before an error are kept beside
  // it, so a test can check both.
  std::string Error;
};

// Every line is a system's here, whatever its cells: the header that the
// reader finds by its looks has tests of its own (ReadHeaders).
TReadOutcome ReadAll(std::string_view bytes, std::size_t chunk, TReaderOptions options = {},
                     TReaderOptions::THeader header = TReaderOptions::hdNone) {
  // Overwrites whatever Header the given options carry: a caller that wants another header mode
  // has to pass it as the last argument.
  options.Header = header;
  TStringSource source(bytes, chunk);
  TSystemReader reader(source, "marks.tsv", options);
  TReadOutcome outcome;
  TSystemCells cells;
  // The same cells object goes into each call of Next and is copied out after it, so anything left
  // over from an earlier system would show up in a later one.
  try {
    while (reader.Next(cells)) {
      outcome.FirstLines.push_back(reader.FirstLine());
      outcome.Systems.push_back(cells);
    }
  } catch (const TInputError& e) {
    // An error ends the reader for good. The extra Next must return false instead of throwing
    // again or going on with the following line.
    outcome.Error = e.what();
    EXPECT_FALSE(reader.Next(cells)) << "a reader that failed gives nothing more";
  }
  return outcome;
}

// A whole system, 4 rows of 5, with one text in all its cells. It is the expected counterpart of
// what System(cell) writes as input.
TSystemCells Uniform(const std::string& cell) {
  TSystemCells cells;
  for (auto& row : cells)
    for (auto& c : row)
      c = cell;
  return cells;
}

// Five cells take four tabs, and no line end is added. An empty cell gives a line of four tabs,
// which the reader takes for an empty line.
std::string Line(const std::string& cell) {
  return cell + "\t" + cell + "\t" + cell + "\t" + cell + "\t" + cell;
}

// Four equal lines, each of five equal cells, with the given line end.
std::string System(const std::string& cell, const std::string& end = "\n") {
  // The last line gets its end as well. Cases about an unfinished last line cut that off again
  // with substr.
  std::string text;
  for (int i = 0; i < 4; ++i)
    text += Line(cell) + end;
  return text;
}

// One input and all that a reader must give for it. In a case with an error, FirstLines and
// Systems still list the systems that were complete before the faulty line.
struct TReaderCase {
  const char* Name;
  std::string Input;
  std::vector<long> FirstLines;
  std::vector<TSystemCells> Systems;
  std::string Error;  // empty when the input is well formed
};

std::vector<TReaderCase> ReaderCases() {
  const TSystemCells example = {{{"-1", "1", "3", "2", "10"},
                                 {"3", "2", "1", "-1", "0"},
                                 {"2", "3", "-1", "1", "0"},
                                 {"1", "-1", "2", "3", "15"}}};
  TSystemCells mixed = Uniform("1");
  // The first row of CellsAsTheyStand: empty cells, spaces, a CR in the middle and a NUL byte must
  // all survive. The length 3 is given because a string built from the bare literal would stop at
  // the NUL and hold just "a".
  mixed[0] = {"", " 2 ", "1\r5", "", std::string("a\0b", 3)};
  TSystemCells markedTwo = Uniform("2");
  // The literal is split because a hex escape takes as many hex digits as follow it: written
  // together, the 2 would become part of the escape after \xBF.
  markedTwo[0][0] =
      "\xEF\xBB\xBF"
      "2";
  // Columns in the messages count from 1, after a byte-order mark at the start. In
  // InvalidUtf8AfterByteOrderMark the mark is skipped, "1" is column 1, the tab column 2, and the
  // byte 0xFF column 3.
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
      // Four rows of empty cells, as a spreadsheet saves empty rows.
      {"RowsOfEmptyCellsAreEmptyLines", System(""), {}, {}, ""},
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
      // The byte-order mark is skipped at the start of the input only; columns
      // are counted after it.
      {"ByteOrderMark", "\xEF\xBB\xBF" + System("7"), {1}, {Uniform("7")}, ""},
      {"ByteOrderMarkThenEmptyLines", "\xEF\xBB\xBF\r\n\n" + System("7"), {3}, {Uniform("7")}, ""},
      {"ByteOrderMarkLaterIsPartOfTheCell",
       System("1") + "\xEF\xBB\xBF" + System("2"),
       {1, 5},
       {Uniform("1"), markedTwo},
       ""},
      {"InvalidUtf8AfterByteOrderMark",
       "\xEF\xBB\xBF"
       "1\t\xFF\n",
       {},
       {},
       "marks.tsv:1: invalid UTF-8 (byte 0xFF at column 3)"},
      {"HalfAByteOrderMark",
       "\xEF\xBB\n",
       {},
       {},
       "marks.tsv:1: invalid UTF-8 (byte 0xEF at column 1)"},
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
    // With 1, every pair of neighbouring bytes is split between two reads; 65536 is more than any
    // of these inputs holds, so nothing is split. The result must not depend on the size.
    for (std::size_t chunk : {1, 2, 3, 7, 65536}) {
      // The trace lasts to the end of the loop body, so a failure of any of the three checks below
      // names its case and chunk size.
      SCOPED_TRACE(std::string(c.Name) + ", chunks of " + std::to_string(chunk));
      const TReadOutcome outcome = ReadAll(c.Input, chunk);
      EXPECT_EQ(outcome.FirstLines, c.FirstLines);
      EXPECT_EQ(outcome.Systems, c.Systems);
      EXPECT_EQ(outcome.Error, c.Error);
    }
  }
}

// One line of cells, as an equation of a system.
using TRow = std::array<std::string, 5>;

// RFC 4180 line by line: the line is the first equation of a system whose
// other three are "1" five times, read as CSV with the given delimiter.
struct TCsvLineCase {
  const char* Name;
  char Delimiter;
  std::string Line;
  // Left empty in the cases with an error: the test compares cells only when the line is well
  // formed.
  TRow Cells;
  std::string Error;  // empty when the line is well formed
};

// Inside a quoted cell two quotes stand for one. In DoubledQuotes the fourth cell is written
// """1""": the opening quote, a pair giving one quote, the 1, another pair, and the closing quote,
// so the cell is "1" with its quotes. Columns in the errors point at a quote: in "1"x the closing
// quote is the third character, hence column 3, although the stray text begins at column 4.
std::vector<TCsvLineCase> CsvLineCases() {
  return {
      {"Plain", ';', "1;2;3;4;5", {"1", "2", "3", "4", "5"}, ""},
      {"PlainComma", ',', "1,2,3,4,5", {"1", "2", "3", "4", "5"}, ""},
      {"EveryCellQuoted", ';', R"("1";"2";"3";"4";"5")", {"1", "2", "3", "4", "5"}, ""},
      {"DecimalCommaUnquotedBetweenSemicolons",
       ';',
       "1,5;-0,25;3;4;5",
       {"1,5", "-0,25", "3", "4", "5"},
       ""},
      {"QuotedDelimiter", ',', R"("1,5",2,"3,",",",5)", {"1,5", "2", "3,", ",", "5"}, ""},
      {"DoubledQuotes",
       ';',
       R"("a""b";"""";"""""";"""1""";x)",
       {"a\"b", "\"", "\"\"", "\"1\"", "x"},
       ""},
      {"DoubledQuoteBeforeDelimiter", ';', R"("a"";b";2;3;4;5)", {"a\";b", "2", "3", "4", "5"}, ""},
      {"EmptyCells", ';', R"(;"";3;;)", {"", "", "3", "", ""}, ""},
      {"SpacesAreKept", ';', " 1 ;  ;\" 3 \";4 ;5", {" 1 ", "  ", " 3 ", "4 ", "5"}, ""},
      {"TabAndCrInsideCells",
       ';',
       "\"1\t2\";1\r2;\"\r\";4;5",
       {"1\t2", "1\r2", "\r", "4", "5"},
       ""},
      {"QuoteLast", ';', R"(1;2;3;4;"5")", {"1", "2", "3", "4", "5"}, ""},
      {"Utf8InsideQuotes", ';', "\"ř;é\";2;3;4;5", {"ř;é", "2", "3", "4", "5"}, ""},
      {"QuoteNotClosed",
       ';',
       R"(1;2;"3;4;5)",
       {},
       "marks.tsv:1: the quoted cell that opens at column 5 is not closed on its line (a cell "
       "cannot hold a line end)"},
      {"LoneQuoteAtTheEnd",
       ';',
       R"(1;2;3;4;")",
       {},
       "marks.tsv:1: the quoted cell that opens at column 9 is not closed on its line (a cell "
       "cannot hold a line end)"},
      {"TextAfterTheClosingQuote",
       ';',
       R"("1"x;2;3;4;5)",
       {},
       "marks.tsv:1: unexpected text after the closing double quote at column 3"},
      {"SpaceAfterTheClosingQuote",
       ',',
       R"("1" ,2,3,4,5)",
       {},
       "marks.tsv:1: unexpected text after the closing double quote at column 3"},
      {"QuoteInsideAnUnquotedCell",
       ';',
       R"(1;2"3;3;4;5)",
       {},
       "marks.tsv:1: a double quote inside a cell that does not begin with one, at column 4"},
      {"SpaceBeforeAQuote",
       ';',
       R"( "1";2;3;4;5)",
       {},
       "marks.tsv:1: a double quote inside a cell that does not begin with one, at column 2"},
      {"TooFewCells",
       ';',
       "1;2;3;4",
       {},
       "marks.tsv:1: expected 5 cells separated by ';', found 4"},
      {"TooManyCells",
       ',',
       R"(1,2,3,4,5,"6")",
       {},
       "marks.tsv:1: expected 5 cells separated by ',', found 6"},
      {"TrailingDelimiterIsAnotherCell",
       ';',
       "1;2;3;4;5;",
       {},
       "marks.tsv:1: expected 5 cells separated by ';', found 6"},
      {"OtherDelimiterIsText",
       ';',
       "1,2,3,4,5",
       {},
       "marks.tsv:1: expected 5 cells separated by ';', found 1"},
  };
}

TEST(SystemReaderTest, ReadsCsvAsRfc4180QuotesIt) {
  for (const TCsvLineCase& c : CsvLineCases()) {
    // The first operand is a std::string on purpose: a bare literal plus a char would be pointer
    // arithmetic, not concatenation.
    const std::string ones = std::string("1") + c.Delimiter + "1" + c.Delimiter + "1" +
                             c.Delimiter + "1" + c.Delimiter + "1\n";
    const std::string input = c.Line + "\n" + ones + ones + ones;
    for (std::size_t chunk : {1, 3, 65536}) {
      SCOPED_TRACE(std::string(c.Name) + ", chunks of " + std::to_string(chunk));
      // ReadAll switches header detection off. A line of text such as that of DoubledQuotes is
      // thus read as an equation and not passed over as a header.
      const TReadOutcome outcome = ReadAll(input, chunk, {TInputFormat::ifCsv, c.Delimiter});
      EXPECT_EQ(outcome.Error, c.Error);
      if (c.Error.empty()) {
        TSystemCells expected = Uniform("1");
        expected[0] = c.Cells;
        EXPECT_EQ(outcome.Systems, std::vector<TSystemCells>{expected});
      } else {
        // The fault lies in the first equation, so no system may come out, not even one with the
        // faulty row left out.
        EXPECT_TRUE(outcome.Systems.empty());
      }
    }
  }
}

// Like System, but for a line that is already composed, so its cells may differ and its delimiter
// may be any. The end is written after the fourth line too.
std::string FourTimes(const std::string& line, const std::string& end = "\n") {
  return line + end + line + end + line + end + line + end;
}

// How an input's format and delimiter are settled by its first non-empty line.
struct TDetectionCase {
  // The cases name their members, and designated initializers must follow the order of
  // declaration. The members with defaults can be left out of a case.
  const char* Name;
  TReaderOptions Options;
  std::string Input;
  // Compared in the failing cases too: the format and delimiter are settled before a wrong number
  // of cells is reported, as in GivenCsvWithoutAnyDelimiter, where the line has one cell and the
  // delimiter is still ','.
  TInputFormat Format;
  std::optional<char> Delimiter = std::nullopt;  // none for TSV
  std::vector<long> FirstLines = {};             // none when no system is read
  TRow FirstRow = {};                            // of the first system
  std::string Error = {};                        // empty when the input is well formed
};

std::vector<TDetectionCase> DetectionCases() {
  const TReaderOptions automatic{.Header = TReaderOptions::hdNone};
  const TRow oneToFive = {"1", "2", "3", "4", "5"};
  return {
      {.Name = "Tabs",
       .Options = automatic,
       .Input = FourTimes("1\t2\t3\t4\t5"),
       .Format = TInputFormat::ifTsv,
       .FirstLines = {1},
       .FirstRow = oneToFive},
      {.Name = "TabsWithCommasAndSemicolons",
       .Options = automatic,
       .Input = FourTimes("1,5\t2;5\t3\t4\t5"),
       .Format = TInputFormat::ifTsv,
       .FirstLines = {1},
       .FirstRow = {"1,5", "2;5", "3", "4", "5"}},
      {.Name = "Semicolons",
       .Options = automatic,
       .Input = FourTimes("1;2;3;4;5"),
       .Format = TInputFormat::ifCsv,
       .Delimiter = ';',
       .FirstLines = {1},
       .FirstRow = oneToFive},
      {.Name = "SemicolonsAndDecimalCommas",
       .Options = automatic,
       .Input = FourTimes("1,5;2,5;3,5;4,5;5", "\r\n"),
       .Format = TInputFormat::ifCsv,
       .Delimiter = ';',
       .FirstLines = {1},
       .FirstRow = {"1,5", "2,5", "3,5", "4,5", "5"}},
      {.Name = "Commas",
       .Options = automatic,
       .Input = FourTimes("1.5,2,3,4,5"),
       .Format = TInputFormat::ifCsv,
       .Delimiter = ',',
       .FirstLines = {1},
       .FirstRow = {"1.5", "2", "3", "4", "5"}},
      {.Name = "SemicolonOnlyInsideQuotes",
       .Options = automatic,
       .Input = FourTimes(R"("1,5","2;5",3,4,5)"),
       .Format = TInputFormat::ifCsv,
       .Delimiter = ',',
       .FirstLines = {1},
       .FirstRow = {"1,5", "2;5", "3", "4", "5"}},
      {.Name = "FirstNonEmptyLineDecides",
       .Options = automatic,
       .Input = "\n\r\n" + FourTimes("1;2;3;4;5"),
       .Format = TInputFormat::ifCsv,
       .Delimiter = ';',
       .FirstLines = {3},
       .FirstRow = oneToFive},
      {.Name = "ByteOrderMarkBeforeCsv",
       .Options = automatic,
       .Input = "\xEF\xBB\xBF" + FourTimes("1;2;3;4;5", "\r\n"),
       .Format = TInputFormat::ifCsv,
       .Delimiter = ';',
       .FirstLines = {1},
       .FirstRow = oneToFive},
      {.Name = "NeitherTabNorDelimiterIsTsv",
       .Options = automatic,
       .Input = "12345\n",
       .Format = TInputFormat::ifTsv,
       .Error = "marks.tsv:1: expected 5 tab-separated cells, found 1"},
      {.Name = "LaterLinesDoNotDecideAgain",
       .Options = automatic,
       .Input = "1;2;3;4;5\n1\t2\t3\t4\t5\n",
       .Format = TInputFormat::ifCsv,
       .Delimiter = ';',
       .Error = "marks.tsv:2: expected 5 cells separated by ';', found 1"},
      {.Name = "GivenDelimiter",
       .Options = {.Format = TInputFormat::ifAuto,
                   .Delimiter = ',',
                   .Header = TReaderOptions::hdNone},
       .Input = FourTimes("1;5,2,3,4,5"),
       .Format = TInputFormat::ifCsv,
       .Delimiter = ',',
       .FirstLines = {1},
       .FirstRow = {"1;5", "2", "3", "4", "5"}},
      {.Name = "GivenDelimiterButTsv",
       .Options = {.Format = TInputFormat::ifAuto,
                   .Delimiter = ';',
                   .Header = TReaderOptions::hdNone},
       .Input = FourTimes("1;5\t2\t3\t4\t5"),
       .Format = TInputFormat::ifTsv,
       .FirstLines = {1},
       .FirstRow = {"1;5", "2", "3", "4", "5"}},
      {.Name = "GivenCsvDetectsTheDelimiter",
       .Options = {TInputFormat::ifCsv, {}},
       .Input = FourTimes("\"1\";2;3;4;5"),
       .Format = TInputFormat::ifCsv,
       .Delimiter = ';',
       .FirstLines = {1},
       .FirstRow = oneToFive},
      {.Name = "GivenCsvWithoutAnyDelimiter",
       .Options = {TInputFormat::ifCsv, {}},
       .Input = "\"12345\"\n",
       .Format = TInputFormat::ifCsv,
       .Delimiter = ',',
       .Error = "marks.tsv:1: expected 5 cells separated by ',', found 1"},
      {.Name = "GivenTsv",
       .Options = {.Format = TInputFormat::ifTsv,
                   .Delimiter = ';',
                   .Header = TReaderOptions::hdNone},
       .Input = "1;2;3;4;5\n",
       .Format = TInputFormat::ifTsv,
       .Error = "marks.tsv:1: expected 5 tab-separated cells, found 1"},
      // A spreadsheet writes an empty row as a row of empty cells.
      {.Name = "RowOfEmptyCellsIsAnEmptyLine",
       .Options = automatic,
       .Input = ";;;;\r\n" + FourTimes("1;2;3;4;5", "\r\n") + ";;;;\r\n;\r\n" +
                FourTimes("1;2;3;4;5", "\r\n") + ",\r\n",
       .Format = TInputFormat::ifCsv,
       .Delimiter = ';',
       .FirstLines = {2, 8},
       .FirstRow = oneToFive,
       .Error = "marks.tsv:12: expected 5 cells separated by ';', found 1"},
      {.Name = "RowOfEmptyCellsInsideASystem",
       .Options = automatic,
       .Input = "1,2,3,4,5\n,,,,\n",
       .Format = TInputFormat::ifCsv,
       .Delimiter = ',',
       .Error =
           "marks.tsv:2: incomplete system: an empty line after 1 of its 4 equations (the system "
           "begins at line 1)"},
      {.Name = "QuotedEmptyCellsAreCells",
       .Options = automatic,
       .Input = FourTimes(R"("";"";"";"";"")"),
       .Format = TInputFormat::ifCsv,
       .Delimiter = ';',
       .FirstLines = {1},
       .FirstRow = {"", "", "", "", ""}},
  };
}

TEST(SystemReaderTest, TheFirstNonEmptyLineSettlesFormatAndDelimiter) {
  for (const TDetectionCase& c : DetectionCases()) {
    SCOPED_TRACE(c.Name);
    TStringSource source(c.Input, 2);
    // Built here and not through ReadAll, because Format and Delimiter have to be asked of the
    // reader itself after the reading, and because the case's own Header must stay in force.
    TSystemReader reader(source, "marks.tsv", c.Options);
    std::vector<long> firstLines;
    std::vector<TRow> firstRows;
    std::string error;
    TSystemCells cells;
    try {
      while (reader.Next(cells)) {
        firstLines.push_back(reader.FirstLine());
        // The first equation is enough to show how the line was split; how many systems there were
        // is checked through firstLines.
        firstRows.push_back(cells[0]);
      }
    } catch (const TInputError& e) {
      error = e.what();
    }
    EXPECT_EQ(reader.Format(), c.Format);
    EXPECT_EQ(reader.Delimiter(), c.Delimiter);
    EXPECT_EQ(firstLines, c.FirstLines);
    // Guards the index: a case that expects no system has no first row. If a system is missing by
    // mistake, the comparison of firstLines above has already failed.
    if (!firstRows.empty()) {
      EXPECT_EQ(firstRows[0], c.FirstRow);
    }
    EXPECT_EQ(error, c.Error);
  }
}

// The constructor itself refuses the delimiter, before anything is read, so an empty source will
// do. A tab is refused as well: tab-separated input is a format of its own, not CSV with another
// delimiter.
TEST(SystemReaderTest, OnlySemicolonAndCommaAreDelimiters) {
  TStringSource source("");
  for (const char delimiter : {'\t', ' ', '.', '"', '|'}) {
    EXPECT_THROW(TSystemReader(source, "marks.tsv", {TInputFormat::ifCsv, delimiter}),
                 std::invalid_argument)
        << delimiter;
  }
}

std::string FixtureBytes(const std::string& name) {
  // Binary mode keeps the bytes as they are in the file. Where text mode translates line ends, the
  // CRLF that these fixtures are meant to test would be lost.
  std::ifstream in(std::string(GAUSS_READER_FIXTURES) + "/" + name, std::ios::binary);
  // An EXPECT and not an ASSERT, because a fatal assertion can stand only in a function that
  // returns void. With a missing file the test is marked as failed, the function goes on and
  // returns an empty string.
  EXPECT_TRUE(in) << name;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The fixtures are written by Python's csv module (make-spreadsheet-files.py)
// the way spreadsheets save: ';' with decimal commas, CRLF and a byte-order
// mark; ',' with quotes around cells that hold a ',' or a quote; every cell
// quoted. Each gives the systems of the TSV of the same cells, line numbers
// included.
TEST(SystemReaderTest, SpreadsheetFilesGiveTheSystemsOfTheirTsv) {
  // The TSV is checked first against values written out here, and then serves as the expected
  // result for the CSV files.
  const TReadOutcome tsv = ReadAll(FixtureBytes("spreadsheet.tsv"), 65536);
  ASSERT_EQ(tsv.Error, "");
  // Fatal, because the lines below index the first two systems.
  ASSERT_EQ(tsv.Systems.size(), 3u);
  EXPECT_EQ(tsv.FirstLines, (std::vector<long>{1, 6, 11}));
  // The parentheses around TRow{...} are needed: the preprocessor does not see braces as grouping
  // and would split the macro's arguments at the commas inside them.
  EXPECT_EQ(tsv.Systems[0][0], (TRow{"-1", "1,5", "3", "2", "10,25"}));
  EXPECT_EQ(tsv.Systems[1][1], (TRow{"x;y", ";", ",", "\"\"", "1\r5"}));
  for (const char* name : {"spreadsheet-cs.csv", "spreadsheet-en.csv", "spreadsheet-quoted.csv"}) {
    for (std::size_t chunk : {1, 7, 65536}) {
      SCOPED_TRACE(std::string(name) + ", chunks of " + std::to_string(chunk));
      // No options are given, so the reader has to find out from the file itself that it is CSV
      // and which delimiter it uses.
      const TReadOutcome csv = ReadAll(FixtureBytes(name), chunk);
      EXPECT_EQ(csv.Error, "");
      EXPECT_EQ(csv.FirstLines, tsv.FirstLines);
      EXPECT_EQ(csv.Systems, tsv.Systems);
    }
  }
}

TEST(SystemReaderTest, LongLinesAcrossManyBuffers) {
  const std::string cell(200000, '9');
  // One line is 5 * 200000 + 4 = 1000004 bytes without its end. At 65536 bytes a read it is spread
  // over at least 16 reads, and single cells span several too.
  const TReadOutcome outcome = ReadAll(System(cell), 65536);
  ASSERT_EQ(outcome.Systems.size(), 1u);
  EXPECT_EQ(outcome.Systems[0], Uniform(cell));
  EXPECT_EQ(outcome.Error, "");
}

// A long cell in each place of its line, TSV and quoted CSV, read whole.
TEST(SystemReaderTest, ALongCellInAnyColumnIsReadWhole) {
  const std::string digits(300000, '7');
  // The expected text of the CSV cell: 600001 characters with one quote in the middle. In the
  // input it takes 600004, since that quote is doubled and the cell has an opening and a closing
  // one.
  const std::string quoted = digits + "\"" + digits;
  for (std::size_t column = 0; column < 5; ++column) {
    for (const bool csv : {false, true}) {
      SCOPED_TRACE("column " + std::to_string(column) + (csv ? ", CSV" : ", TSV"));
      std::string line;
      TRow expected;
      for (std::size_t i = 0; i < 5; ++i) {
        // The delimiter goes before each cell but the first, so the line has no trailing one,
        // which would count as a sixth cell.
        if (i > 0) line += csv ? ';' : '\t';
        if (i == column) {
          line += csv ? "\"" + digits + "\"\"" + digits + "\"" : digits;
          expected[i] = csv ? quoted : digits;
        } else {
          // The short cells hold their own column number, so a cell that ends up in the wrong
          // place is noticed.
          line += std::to_string(i);
          expected[i] = std::to_string(i);
        }
      }
      const std::string shortLine = csv ? "1;1;1;1;1" : Line("1");
      // The long line is the second equation of the first system and ends in CRLF among lines that
      // end in LF. A second system follows directly, to show that the reader goes on at the right
      // byte after the long line.
      const std::string input = shortLine + "\n" + line + "\r\n" + shortLine + "\n" + shortLine +
                                "\n" + FourTimes(shortLine);
      const TReadOutcome outcome = ReadAll(input, 65536);
      EXPECT_EQ(outcome.Error, "");
      ASSERT_EQ(outcome.Systems.size(), 2u);
      EXPECT_EQ(outcome.Systems[0][1], expected);
      EXPECT_EQ(outcome.Systems[0][0], (TRow{"1", "1", "1", "1", "1"}));
      EXPECT_EQ(outcome.Systems[1], Uniform("1"));
    }
  }
}

// After a system with a long cell, the next system read into the same cells
// leaves none of them holding the long cell's memory.
TEST(SystemReaderTest, CellsGiveBackTheMemoryOfALongLine) {
  // The first system is the long line and three short ones: Line("1") is 9 characters, 10 with its
  // line end, so substr keeps 30 characters, three of the four lines. The system of twos follows
  // without a gap.
  const std::string input = "1\t" + std::string(1 << 20, '5') + "\t3\t4\t5\n" +
                            FourTimes(Line("1")).substr(0, 3 * (Line("1").size() + 1)) +
                            FourTimes(Line("2"));
  TStringSource source(input);
  TSystemReader reader(source, "marks.tsv");
  // One object for both calls is the point of the test: a std::string that is given a shorter text
  // usually keeps the capacity it had.
  TSystemCells cells;
  ASSERT_TRUE(reader.Next(cells));
  EXPECT_EQ(cells[0][1].size(), std::size_t{1} << 20);
  ASSERT_TRUE(reader.Next(cells));
  EXPECT_EQ(cells, Uniform("2"));
  // All 20 cells are looked at, not just cells[0][1], since the large buffer could have moved to
  // another cell. The bound of 65536 is far below the 1048576 bytes of the long cell.
  for (const auto& row : cells)
    for (const std::string& cell : row)
      EXPECT_LE(cell.capacity(), std::size_t{65536});
}

// An endless run of one byte, as /dev/zero gives, after some bytes.
class TEndlessSource : public TByteSource {
 public:
  TEndlessSource(std::string start, char fill) : start_(std::move(start)), fill_(fill) {}
  // Hands out the start first, as much as fits, and drops what was given. From the next call on it
  // fills the whole buffer, so it does not signal an end of input: only the reader's own limit can
  // stop the reading.
  std::size_t Read(char* buffer, std::size_t size) override {
    if (!start_.empty()) {
      TStringSource rest(start_);
      const std::size_t count = rest.Read(buffer, size);
      start_.erase(0, count);
      return count;
    }
    std::memset(buffer, fill_, size);
    return size;
  }

 private:
  std::string start_;
  char fill_;
};

TEST(SystemReaderTest, ALineBeyondTheLimitIsAnInputError) {
  TReaderOptions limited;
  limited.MaxLineBytes = 1000;
  // 1000 bytes: 996 digits and four tabs.
  const std::string longest = std::string(992, '1') + "\t2\t3\t4\t5";
  // Pins the line to exactly the limit. It must still be accepted, while "1" + longest below, with
  // 1001 bytes, must not.
  ASSERT_EQ(longest.size(), 1000u);
  {
    const TReadOutcome outcome =
        ReadAll(FourTimes(longest) + FourTimes("1" + longest), 65536, limited);
    EXPECT_EQ(outcome.FirstLines, std::vector<long>{1});
    EXPECT_EQ(outcome.Error, "marks.tsv:5: line too long: more than 1000 bytes");
  }
  {
    // The CR of a CRLF counts; the LF does not.
    const TReadOutcome outcome = ReadAll(FourTimes(longest, "\r\n"), 7, limited);
    EXPECT_EQ(outcome.Error, "marks.tsv:1: line too long: more than 1000 bytes");
  }
  // Three kinds of endless line: bytes that are no text, a number without end, and quotes. The
  // limit has to act on each of them before the line is complete, as no line end ever comes.
  for (const char fill : {'\0', '7', '"'}) {
    SCOPED_TRACE(static_cast<int>(fill));
    TEndlessSource source(FourTimes(Line("1")) + "\n", fill);
    TSystemReader reader(source, "zero", limited);
    TSystemCells cells;
    ASSERT_TRUE(reader.Next(cells));
    try {
      reader.Next(cells);
      // Reached only if Next returned without throwing; either result, a system or the end of the
      // input, would be wrong here.
      FAIL() << "the endless line was not reported";
    } catch (const TInputError& e) {
      EXPECT_STREQ(e.what(), "zero:6: line too long: more than 1000 bytes");
    }
    // The source could still give bytes, but a reader that has failed must not take them up again.
    EXPECT_FALSE(reader.Next(cells));
  }
  {
    // Without a limit of its own a reader takes lines up to 128 MiB,
    // 134217728 bytes, and no more.
    TEndlessSource source(FourTimes(Line("1")) + "\n", '7');
    TSystemReader reader(source, "zero", TReaderOptions{});
    TSystemCells cells;
    // This system is complete before the endless line begins, so it has to be given although the
    // input goes wrong later.
    ASSERT_TRUE(reader.Next(cells));
    try {
      reader.Next(cells);
      FAIL() << "the endless line was not reported";
    } catch (const TInputError& e) {
      EXPECT_STREQ(e.what(), "zero:6: line too long: more than 134217728 bytes");
    }
  }
}

// Hands out its bytes, then fails the way a broken disk or a directory does.
class TFailingSource : public TByteSource {
 public:
  explicit TFailingSource(std::string bytes) : bytes_(std::move(bytes)) {}
  std::size_t Read(char* buffer, std::size_t size) override {
    // Throws once the bytes are used up, where returning 0 would look like a normal end of the
    // input. The reader must turn this std::system_error into a TInputError that carries the
    // input's name and line.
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
    // The words after "cannot read: " are the system's own text for EIO, so this expectation
    // depends on the platform's wording.
    EXPECT_STREQ(e.what(), "marks.tsv:7: cannot read: Input/output error");
    // The parts are checked apart from the joined text, for callers that need the input, the line
    // or the problem alone.
    EXPECT_EQ(e.Input(), "marks.tsv");
    EXPECT_EQ(e.Line(), 7);
    EXPECT_EQ(e.Problem(), "cannot read: Input/output error");
  }
}

// What a spreadsheet saves around the systems: rows of empty cells, comment
// lines, a header, more columns than five. Each case's systems and the lines
// they begin on, the header seen and the separator the file says, all read
// off the input by hand.
struct TSpreadsheetCase {
  const char* Name;
  TReaderOptions Options;
  std::string Input;
  std::vector<long> FirstLines;
  // A case that leaves this out has its cells unchecked; see the condition in the loop below.
  TRow FirstRow = {};
  // The lines reported through OnHeader. A header announced by hdFirstLine is skipped without a
  // report, so HeaderGivenEvenWithNumbers expects none.
  std::vector<long> Headers = {};
  std::optional<char> FileSeparator = std::nullopt;
  std::string Error = {};
};

TEST(SystemReaderTest, ReadsWhatASpreadsheetSavesAroundTheSystems) {
  const TReaderOptions automatic;
  TReaderOptions header;
  header.Header = TReaderOptions::hdFirstLine;
  TReaderOptions columns;
  // Columns count from 0. In ColumnsChosen "note" is 0 and "skipped" is 5, so the five cells read
  // are 1, 2, 3, 4 and 5, and "extra" at 7 is ignored. The highest index, 6, is why ColumnsMissing
  // asks for at least 7 cells.
  columns.Columns = {1, 2, 3, 4, 6};
  TReaderOptions arabic;  // the run's separator U+066B
  arabic.NumberSeparator = *TDecimalSeparator::FromUtf8("\u066b");
  // Each line is 10 bytes with its "\n", so substr(10) drops one line and leaves three: cases use
  // this to put a first equation of their own before the rest.
  const std::string system = FourTimes("1\t2\t3\t4\t5");
  const TSpreadsheetCase cases[] = {
      {"TabRowsAreEmptyLines", automatic, "\t\t\t\t\n" + system + "\t\t\t\t\n" + system, {2, 7}},
      {"RowOfEmptyCellsInsideASystemEndsIt",
       automatic,
       "1\t2\t3\t4\t5\n\t\t\t\t\n",
       {},
       {},
       {},
       std::nullopt,
       "marks.tsv:2: incomplete system: an empty line after 1 of its 4 equations (the system "
       "begins at line 1)"},
      {"CommentsAnywhere",
       automatic,
       "# Jana; sada 1, příklad 2\n1\t2\t3\t4\t5\n#\n" + FourTimes("1\t2\t3\t4\t5").substr(10),
       {2}},
      {"ASpreadsheetErrorIsNoComment",
       automatic,
       "#DIV/0!\t2\t3\t4\t5\n" + FourTimes("1\t2\t3\t4\t5").substr(10),
       {1},
       {"#DIV/0!", "2", "3", "4", "5"}},
      {"HeaderByItsLooks",
       automatic,
       "x1\tx2\tx3\tx4\tpravá strana\n" + system,
       {2},
       {"1", "2", "3", "4", "5"},
       {1}},
      {"HeaderOfOneMergedCell", automatic, "Soustavy pro 3.A\t\t\t\t\n\n" + system, {3}, {}, {1}},
      {"NoHeaderWhenACellIsANumber",
       automatic,
       "a\tb\tc\td\t1,5\n" + system.substr(10),
       {1},
       {"a", "b", "c", "d", "1,5"}},
      // Numbers with the run's own separator are numbers, whatever it is.
      {"NoHeaderWhenACellHasTheRunsSeparator",
       arabic,
       "-\u066b5\tx\ty\tz\tw\n" + system.substr(10),
       {1},
       {"-\u066b5", "x", "y", "z", "w"}},
      {"HeaderWhenTheRunsSeparatorIsNotGiven",
       automatic,
       "-\u066b5\tx\ty\tz\tw\n" + system,
       {2},
       {"1", "2", "3", "4", "5"},
       {1}},
      {"OnlyTheFirstLineCanBeAHeader",
       automatic,
       system + "a\tb\tc\td\te\n",
       {1},
       {"1", "2", "3", "4", "5"},
       {},
       std::nullopt,
       "marks.tsv:5: incomplete system: the input ends after 1 of its 4 equations"},
      {"HeaderGivenEvenWithNumbers", header, "1\t2\t3\t4\t5\n" + system, {2}},
      {"ColumnsChosen",
       columns,
       FourTimes("note\t1\t2\t3\t4\tskipped\t5\textra"),
       {1},
       {"1", "2", "3", "4", "5"}},
      {"ColumnsMissing",
       columns,
       "note\t1\t2\t3\t4\n",
       {},
       {},
       {},
       std::nullopt,
       "marks.tsv:1: expected at least 7 cells for the columns read, found 5"},
      // The decimal separator a CSV file says: ';' is the comma's, a quoted
      // comma in a number is the comma, an unquoted full stop the full stop.
      {"SemicolonsSayTheComma", automatic, FourTimes("1;2;3;4;5"), {1}, {}, {}, ','},
      {"QuotedCommaSaysTheComma",
       automatic,
       FourTimes("1,2,3,4,5") + FourTimes("1,\"2,5\",3,4,5"),
       {1, 5},
       {},
       {},
       ','},
      {"FullStopSaysTheFullStop", automatic, FourTimes("1,2.5,3,4,5"), {1}, {}, {}, '.'},
      {"QuotedTextSaysNothing",
       automatic,
       FourTimes("1,\"a, b\",3,4,5"),
       {1},
       {},
       {},
       std::nullopt},
      {"TsvSaysNothing", automatic, FourTimes("1\t2,5\t3\t4\t5"), {1}, {}, {}, std::nullopt},
  };
  for (const TSpreadsheetCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // A copy, since the table is const and the callback has to be added for each case.
    TReaderOptions options = c.Options;
    std::vector<long> headers;
    // The callback holds a reference to headers, which is declared before the reader and so
    // outlives it.
    options.OnHeader = [&headers](const std::string& input, long line) {
      EXPECT_EQ(input, "marks.tsv");
      headers.push_back(line);
    };
    TStringSource source(c.Input, 3);
    TSystemReader reader(source, "marks.tsv", options);
    std::vector<long> firstLines;
    TRow firstRow{};
    std::string error;
    TSystemCells cells;
    try {
      while (reader.Next(cells)) {
        // Has to come before the push_back: an empty firstLines is what marks the first system.
        if (firstLines.empty()) firstRow = cells[0];
        firstLines.push_back(reader.FirstLine());
      }
    } catch (const TInputError& e) {
      error = e.what();
    }
    EXPECT_EQ(firstLines, c.FirstLines);
    // An empty first cell in the expected row means that the case does not state its cells. A case
    // whose first cell is really empty would therefore go unchecked here.
    if (!c.FirstLines.empty() && !c.FirstRow[0].empty()) {
      EXPECT_EQ(firstRow, c.FirstRow);
    }
    EXPECT_EQ(headers, c.Headers);
    EXPECT_EQ(reader.FileSeparator(), c.FileSeparator);
    EXPECT_EQ(error, c.Error);
  }
}

TEST(SystemReaderTest, CommentLinesAndRows) {
  EXPECT_TRUE(IsCommentLine("# a comment"));
  EXPECT_TRUE(IsCommentLine("#"));
  // A '#' at the very start makes a comment even when tabs follow. The error values that a
  // spreadsheet writes, such as #N/A below, begin with '#' too but are cells, and their line must
  // not vanish silently.
  EXPECT_TRUE(IsCommentLine("#x\t1\t2"));
  EXPECT_FALSE(IsCommentLine(" # not at the start"));
  EXPECT_FALSE(IsCommentLine("#N/A\t1\t2\t3\t4"));
  EXPECT_FALSE(IsCommentLine("\"#REF!\";1;2;3;4"));
  EXPECT_FALSE(IsCommentLine("#NAME?,1"));
  EXPECT_TRUE(IsEmptyRow("", '\t'));
  EXPECT_TRUE(IsEmptyRow("\t\t\t\t", '\t'));
  EXPECT_TRUE(IsEmptyRow(";;;;", ';'));
  // A row is empty only with regard to the delimiter in use: read as TSV, these semicolons are one
  // cell of text.
  EXPECT_FALSE(IsEmptyRow(";;;;", '\t'));
  // A space is content, so this row is not empty.
  EXPECT_FALSE(IsEmptyRow("\t \t", '\t'));
  // Without a separator given, both the comma and the full stop are accepted, and spaces around
  // the number do not matter.
  EXPECT_TRUE(IsNumberText(" 1,5 "));
  EXPECT_TRUE(IsNumberText("-2.5E-3"));
  EXPECT_FALSE(IsNumberText("x1"));
  EXPECT_FALSE(IsNumberText(""));
  // An empty cell does not keep a line from being a header, but a single number does, as the 3 in
  // the next check.
  EXPECT_TRUE(IsTsvHeader("x1\tx2\t\tb"));
  EXPECT_FALSE(IsTsvHeader("x1\tx2\t3\tb"));
  const TDecimalSeparator arabic = *TDecimalSeparator::FromUtf8("\u066b");
  EXPECT_FALSE(IsNumberText("1\u066b5"));
  EXPECT_TRUE(IsNumberText("1\u066b5", &arabic));
  // The same line is a header or an equation depending on the separator passed: U+066B makes 1٫5 a
  // number only when it is the run's own.
  EXPECT_TRUE(IsTsvHeader("x\t1\u066b5"));
  EXPECT_FALSE(IsTsvHeader("x\t1\u066b5", &arabic));
}

TEST(InputErrorTest, WithoutALineNamesOnlyTheInput) {
  EXPECT_STREQ(TInputError("marks.tsv", 0, "cannot open").what(), "marks.tsv: cannot open");
  EXPECT_STREQ(TInputError("<stdin>", 12, "x").what(), "<stdin>:12: x");
}

}  // namespace
}  // namespace gauss::batch
