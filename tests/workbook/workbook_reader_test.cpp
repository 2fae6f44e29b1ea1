// Workbooks made here, part by part, with libzip: what each sheet reads as,
// and the archives that must be refused before they take the memory.
#include "workbook/workbook_reader.h"

#if GAUSS_TEST_XLSX_WRITER
#include "workbook/xlsx_writer.h"
#endif

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>
#include <zip.h>

#include <gtest/gtest.h>

namespace gauss::workbook {
namespace {

// The bytes of a zip archive of the parts (name, text), deflated.
std::string Archive(const std::vector<std::pair<std::string, std::string>>& parts) {
  // mkstemp writes the chosen name over the six X's, so the template has to be a writable array
  // and not a pointer to a literal.
  char path[] = "/tmp/workbook_test_XXXXXX";
  const int fd = ::mkstemp(path);
  // The function returns a string, so the ASSERT macros, which return nothing, cannot be used
  // here; a failed step is recorded and the code runs on.
  EXPECT_GE(fd, 0);
  ::close(fd);
  int error = 0;
  // mkstemp has already created the file, empty; ZIP_TRUNCATE makes libzip start afresh instead of
  // reading it as an existing archive.
  zip_t* archive = zip_open(path, ZIP_CREATE | ZIP_TRUNCATE, &error);
  EXPECT_NE(archive, nullptr);
  for (const auto& [name, text] : parts) {
    // The last argument, 0, leaves the buffer with the caller. libzip keeps only the pointer, so
    // text must refer to the elements of parts, not to copies local to the loop.
    zip_source_t* source = zip_source_buffer(archive, text.data(), text.size(), 0);
    EXPECT_GE(zip_file_add(archive, name.c_str(), source, ZIP_FL_OVERWRITE), 0);
  }
  // The parts are read, deflated and written only here, so the file has no usable content before
  // this call and the strings must live until it returns.
  EXPECT_EQ(zip_close(archive), 0);
  std::ifstream file(path, std::ios::binary);
  // The extra parentheses around the first iterator keep this from being parsed as the declaration
  // of a function.
  std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::remove(path);
  return bytes;
}

// The head leaves three elements open, which the tail closes in reverse order. It also declares
// the prefixes office, table and text, without which the markup of the tests would use undeclared
// namespaces.
const std::string kOdsHead =
    R"(<?xml version="1.0" encoding="UTF-8"?><office:document-content )"
    R"(xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" )"
    R"(xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" )"
    R"(xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"><office:body><office:spreadsheet>)";
const std::string kOdsTail = "</office:spreadsheet></office:body></office:document-content>";

// The tables go between head and tail unchecked, so a test can also pass plain spaces or an
// unclosed tag to get a broken document.
std::string Ods(const std::string& tables) {
  // The parts must outlive Archive's zip_close only; they are copied there.
  static std::vector<std::string> kept;
  kept = {"application/vnd.oasis.opendocument.spreadsheet", kOdsHead + tables + kOdsTail};
  return Archive({{"mimetype", kept[0]}, {"content.xml", kept[1]}});
}

// The paragraph differs from the value on purpose: a reader that took the cell's text instead of
// office:value would fail the tests. The extra attributes follow a closing quote directly, so they
// must begin with a space.
std::string FloatCell(const std::string& value, const std::string& extra = "") {
  return R"(<table:table-cell office:value-type="float" office:value=")" + value + "\"" + extra +
         "><text:p>shown differently</text:p></table:table-cell>";
}

TSheetOptions Options() {
  return {.Sheet = std::nullopt, .Separator = TDecimalSeparator(), .Limits = {}};
}

TEST(WorkbookReaderTest, OdsCellsAsTheSheetShowsThem) {
  const std::string table =
      R"(<table:table table:name="Poznámky"><table:table-row>)" + FloatCell("9") +
      R"(</table:table-row></table:table><table:table table:name="Soustavy">)"
      // A merged title: its covered cells are empty.
      R"(<table:table-row><table:table-cell table:number-columns-spanned="3" )"
      R"(office:value-type="string"><text:p>a<text:s text:c="2"/>b<text:tab/>c</text:p>)"
      R"(<text:p>d</text:p></table:table-cell><table:covered-table-cell )"
      R"(table:number-columns-repeated="2"><text:p>hidden</text:p></table:covered-table-cell>)"
      R"(</table:table-row>)"
      // Two empty rows, then a row whose cells repeat, then empty rows to the end.
      R"(<table:table-row table:number-rows-repeated="2"><table:table-cell/></table:table-row>)"
      R"(<table:table-row>)" +
      FloatCell("0.1") + R"(<table:table-cell table:number-columns-repeated="2"/>)" +
      FloatCell("2.5", R"( table:number-columns-repeated="2")") +
      R"(<table:table-cell table:number-columns-repeated="1000"/></table:table-row>)"
      R"(<table:table-row table:number-rows-repeated="1048570"><table:table-cell )"
      R"(table:number-columns-repeated="16384"/></table:table-row></table:table>)";
  const std::string bytes = Ods(table);
  ASSERT_EQ(WorkbookKind(bytes), TWorkbookKind::wkOds);
  TSheetOptions options = Options();
  // With no sheet named, the first one is read.
  EXPECT_EQ(SheetAsText(bytes, options), "9\n");
  options.Sheet = "Soustavy";
  options.Separator = *TDecimalSeparator::FromUtf8(",");
  // In the title, text:s gives two spaces, while the tab and the break between paragraphs give one
  // space each, since a tab in the output separates cells. The two empty rows become two blank
  // lines. 0,1 is followed by three tabs for the two empty cells after it; the 1000 empty cells
  // and 1048570 empty rows at the end leave nothing.
  EXPECT_EQ(SheetAsText(bytes, options), "a  b c d\n\n\n0,1\t\t\t2,5\t2,5\n");
  options.Sheet = "Jiný";
  try {
    // Only the exception matters here; if the call returns, the next line records the failure.
    SheetAsText(bytes, options);
    ADD_FAILURE() << "no such sheet";
  } catch (const TWorkbookError& e) {
    EXPECT_STREQ(e.what(),
                 "the workbook has no sheet \"Jiný\" (its sheets: \"Poznámky\", \"Soustavy\")");
  }
}

TEST(WorkbookReaderTest, XlsxCellsAsTheSheetShowsThem) {
  const std::string workbook =
      R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" )"
      R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets>)"
      R"(<sheet name="List1" sheetId="1" r:id="rId2"/></sheets></workbook>)";
  // The sheet is found through its r:id, rId2, and not by its file name. Two targets are relative
  // to xl/, the one of the styles starts at the archive's root, and both forms must lead to the
  // parts stored below.
  const std::string relations =
      R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
      R"(<Relationship Id="rId2" Type="http://x/worksheet" Target="worksheets/sheet1.xml"/>)"
      R"(<Relationship Id="rId3" Type="http://x/sharedStrings" Target="sharedStrings.xml"/>)"
      R"(<Relationship Id="rId4" Type="http://x/styles" Target="/xl/styles.xml"/></Relationships>)";
  // Cells refer to these strings by position from 0. The second is the joined text of its two
  // runs, without the phonetic text in rPh.
  const std::string strings =
      R"(<sst><si><t>x1</t></si><si><r><t>pravá </t></r><r><t>strana</t></r>)"
      R"(<rPh><t>not shown</t></rPh></si></sst>)";
  // A cell's s attribute is a position in cellXfs, not a format number: s="1" leads to format 164
  // and its code 0.000, s="2" to the builtin format 11. A cell without s is shown as General.
  const std::string styles =
      R"(<styleSheet><numFmts><numFmt numFmtId="164" formatCode="0.000"/></numFmts>)"
      R"(<cellXfs><xf numFmtId="0"/><xf numFmtId="164"/><xf numFmtId="11"/></cellXfs></styleSheet>)";
  // Row 2 and the cells B1 and C4 are left out, so positions have to come from the r attributes
  // and not from counting elements.
  const std::string sheet =
      R"(<worksheet><sheetData>)"
      R"(<row r="1"><c r="A1" t="s"><v>0</v></c><c r="C1" t="s"><v>1</v></c></row>)"
      R"(<row r="3"><c r="A3"><v>0.333333333333333</v></c><c r="B3" s="1"><v>2.0005</v></c>)"
      R"(<c r="C3" s="2"><v>1E-009</v></c><c r="D3" t="b"><v>1</v></c>)"
      R"(<c r="E3" t="e"><v>#DIV/0!</v></c><c r="F3" t="inlineStr"><is><t>a&#9;b</t></is></c>)"
      R"(<c r="G3" t="str"><f>A1</f><v>x1</v></c></row>)"
      R"(<row r="4"><c r="A4"><v>7</v></c><c r="B4"><v>8</v></c><c r="D4"><v>9</v></c></row>)"
      R"(</sheetData><mergeCells><mergeCell ref="A4:B4"/></mergeCells></worksheet>)";
  const std::string bytes = Archive({{"xl/workbook.xml", workbook},
                                     {"xl/_rels/workbook.xml.rels", relations},
                                     {"xl/sharedStrings.xml", strings},
                                     {"xl/styles.xml", styles},
                                     {"xl/worksheets/sheet1.xml", sheet}});
  ASSERT_EQ(WorkbookKind(bytes), TWorkbookKind::wkXlsx);
  // 2.0005 at three places rounds away from zero to 2.001, and 1E-009 is read as a number and
  // shown as 1.00E-09. The tab inside F3 becomes a space. B4 lies under the merged A4, so its 8 is
  // dropped and three tabs separate 7 from 9.
  EXPECT_EQ(SheetAsText(bytes, Options()),
            "x1\t\tpravá strana\n\n0.333333333333333\t2.001\t1.00E-09\tTRUE\t#DIV/0!\ta b\tx1\n"
            "7\t\t\t9\n");
}

#if GAUSS_TEST_XLSX_WRITER
// gauss4 --xlsx's own workbook (libxlsxwriter's archive, with its data
// descriptors) opens again: a teacher's results sheet read back.
TEST(WorkbookReaderTest, ReadsWhatTheResultsWriterWrites) {
  char path[] = "/tmp/workbook_written_XXXXXX";
  const int fd = ::mkstemp(path);
  ASSERT_GE(fd, 0);
  ::close(fd);
  {
    // The block ends the writer's life before the file is read back.
    TXlsxSheetWriter writer(path, "Výsledky");
    writer.Layout({8, 8, 8});
    writer.Row({{"x1", false, 0}, {"pravá strana", false, 0}});
    // Cells with true come back as their number and those with false, above, as their text.
    writer.Row({{"", true, 1}, {"", true, 2.5}, {"", true, -3}});
    writer.Close();
  }
  std::ifstream file(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::remove(path);
  ASSERT_EQ(WorkbookKind(bytes), TWorkbookKind::wkXlsx);
  EXPECT_EQ(SheetAsText(bytes, Options()), "x1\tpravá strana\n1\t2.5\t-3\n");
}
#endif

TEST(WorkbookReaderTest, RefusesArchivesBeyondTheLimits) {
  TSheetOptions options = Options();
  // 1 << 20 is the 1048576 of the expected message; the part built below holds twice that in
  // spaces alone.
  options.Limits.PartBytes = 1 << 20;
  // Two MiB of spaces deflate to a few kilobytes: a part that unpacks to more
  // than the limit is refused, whatever its header says.
  const std::string bomb = Ods(std::string(2 << 20, ' '));
  try {
    SheetAsText(bomb, options);
    ADD_FAILURE() << "a part beyond the limit";
  } catch (const TWorkbookError& e) {
    EXPECT_STREQ(e.what(),
                 "the part content.xml of the workbook unpacks to more than 1048576 bytes");
  }
  // Each call takes fresh Options(), so these cases run under the default limits and not the
  // lowered PartBytes.
  const auto refused = [](const std::string& bytes, const std::string& message, long row) {
    try {
      SheetAsText(bytes, Options());
      ADD_FAILURE() << message;
    } catch (const TWorkbookError& e) {
      // The expected message is a std::string, so EXPECT_EQ compares the characters and not the
      // pointers.
      EXPECT_EQ(e.what(), message);
      EXPECT_EQ(e.Row(), row);
    }
  };
  // A cell repeated past the sheet's last column, a row past its last row.
  refused(Ods(R"(<table:table><table:table-row>)" +
              FloatCell("1", R"( table:number-columns-repeated="16385")") +
              "</table:table-row></table:table>"),
          "a row of the sheet has more than 16384 columns", 0);
  // One row more than the limit. The row holds a value, unlike the long run of empty rows that the
  // .ods test above expects to be accepted.
  refused(Ods(R"(<table:table><table:table-row table:number-rows-repeated="1048577">)" +
              FloatCell("1") + "</table:table-row></table:table>"),
          "the sheet has more than 1048576 rows", 1);
  // The text begins with the signature of a zip entry but has no archive behind it; the words in
  // parentheses are libzip's own.
  refused("PK\x03\x04 not really",
          "not a workbook: the zip archive cannot be opened (Not a zip archive)", 0);
  // This archive opens without error and is refused for its content: it has the parts of neither
  // format.
  refused(Archive({{"readme.txt", "hello"}}),
          "a zip archive, but neither an .xlsx nor an .ods workbook", 0);
  // The head is 282 bytes and "<table:table>" 13: the end tag that does not
  // match opens at byte 295, its name at 297.
  refused(Ods("<table:table>"),
          "the part content.xml of the workbook is not well-formed XML (Start-end tags mismatch at "
          "byte 297)",
          0);
}

}  // namespace
}  // namespace gauss::workbook
