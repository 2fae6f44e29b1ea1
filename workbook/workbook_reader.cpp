/*
 * Turns the bytes of an .xlsx or .ods workbook into the text of one sheet, with a TAB between
 * cells and a line break after each row. SheetAsText opens the bytes as a TArchive, KindOf tells
 * the format from the parts inside, and TXlsxReader or TOdsReader does the rest. Either reader
 * collects the styles (and the shared strings of an .xlsx) before it walks the cells, because a
 * cell refers to them by index or name. Both hand finished rows to a TSheetText, which keeps the
 * row order and the size limits. Input that cannot be read is reported as a TWorkbookError, with a
 * row number where one is known and 0 elsewhere.
 */
#include "workbook/workbook_reader.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <new>
#include <pugixml.hpp>
#include <vector>
#include <zip.h>

#include "workbook/shown_number.h"

namespace gauss::workbook {

namespace {

// ---- The archive ----------------------------------------------------------

struct TZipCloser {
  // Closes the archive without writing anything back.
  void operator()(zip_t* archive) const noexcept { zip_discard(archive); }
};
struct TZipFileCloser {
  void operator()(zip_file_t* file) const noexcept { zip_fclose(file); }
};

// Owns the open archive and unpacks single parts into memory, each up to limits_.PartBytes. The
// bytes given to the constructor are not copied, so they must stay in place as long as the object
// lives.
class TArchive {
 public:
  TArchive(std::string_view bytes, const TWorkbookLimits& limits) : limits_(limits) {
    zip_error_t error;
    zip_error_init(&error);
    // The 0 tells libzip not to free the buffer, which remains the caller's.
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    if (source == nullptr) throw std::bad_alloc();
    // Without libzip's stricter consistency check: archives written with data
    // descriptors (libxlsxwriter's, gauss4 --xlsx's own) fail it although
    // every spreadsheet opens them; the limits below bound what is read.
    zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
    if (archive == nullptr) {
      // The archive takes over the source only when opening succeeds, so on failure it is freed
      // here. The reason is copied into a string before zip_error_fini, which releases the
      // message's memory.
      zip_source_free(source);
      const std::string reason = zip_error_strerror(&error);
      zip_error_fini(&error);
      throw TWorkbookError(
          0, Bilingual("not a workbook: the zip archive cannot be opened (%1)", {reason}));
    }
    zip_error_fini(&error);
    archive_.reset(archive);
  }

  bool Has(const std::string& name) const {
    return zip_name_locate(archive_.get(), name.c_str(), 0) >= 0;
  }

  // The part unpacked; nothing when the archive has no such part.
  std::optional<std::string> Read(const std::string& name) const {
    // Without flags the name must match exactly, including upper and lower case.
    const zip_int64_t index = zip_name_locate(archive_.get(), name.c_str(), 0);
    if (index < 0) return std::nullopt;
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive_.get(), static_cast<zip_uint64_t>(index), 0, &stat) != 0) {
      throw TWorkbookError(0, Bilingual("the part %1 of the workbook cannot be read", {name}));
    }
    // A part that declares too large a size is refused before any of it is unpacked; the loop
    // below covers a declared size that is absent or too small.
    if ((stat.valid & ZIP_STAT_SIZE) != 0 && stat.size > limits_.PartBytes) {
      throw TooLarge(name);
    }
    const std::unique_ptr<zip_file_t, TZipFileCloser> file(
        zip_fopen_index(archive_.get(), static_cast<zip_uint64_t>(index), 0));
    if (!file) {
      throw TWorkbookError(0, Bilingual("the part %1 of the workbook cannot be read", {name}));
    }
    // The header's size is not trusted: the data is read in pieces and
    // refused as soon as it passes the limit.
    std::string data;
    // The declared size serves only to reserve memory, which saves regrowing the string.
    const zip_uint64_t reserve = (stat.valid & ZIP_STAT_SIZE) != 0 ? stat.size : 0;
    data.reserve(static_cast<std::size_t>(std::min<zip_uint64_t>(reserve, limits_.PartBytes)));
    char piece[1 << 16];
    for (;;) {
      const zip_int64_t got = zip_fread(file.get(), piece, sizeof piece);
      if (got < 0) {
        throw TWorkbookError(0, Bilingual("the part %1 of the workbook is damaged (%2)",
                                          {name, zip_file_strerror(file.get())}));
      }
      if (got == 0) break;
      // data.size() never exceeds the limit here, so the subtraction cannot wrap, whereas a sum of
      // the two sizes might overflow. The check comes before the append, so data stays within the
      // limit as well.
      if (static_cast<std::size_t>(got) > limits_.PartBytes - data.size()) throw TooLarge(name);
      data.append(piece, static_cast<std::size_t>(got));
    }
    return data;
  }

 private:
  TWorkbookError TooLarge(const std::string& name) const {
    return TWorkbookError(0, Bilingual("the part %1 of the workbook unpacks to more than %2 bytes",
                                       {name, std::to_string(limits_.PartBytes)}));
  }

  TWorkbookLimits limits_;
  std::unique_ptr<zip_t, TZipCloser> archive_;
};

// ---- XML ------------------------------------------------------------------

// Parses data in place; data must outlive the document.
void Parse(pugi::xml_document& document, std::string& data, const std::string& name) {
  // parse_ws_pcdata keeps text made only of white space, which pugixml drops by default; a cell
  // holding a single space would otherwise read as empty. It also leaves the indentation between
  // elements as text nodes, whose name is empty, which is why the loops over children test names.
  const pugi::xml_parse_result result = document.load_buffer_inplace(
      data.data(), data.size(), pugi::parse_default | pugi::parse_ws_pcdata, pugi::encoding_utf8);
  // Lack of memory says nothing about the file, so it is not reported as malformed XML.
  if (result.status == pugi::status_out_of_memory) throw std::bad_alloc();
  if (!result) {
    throw TWorkbookError(
        0, Bilingual("the part %1 of the workbook is not well-formed XML (%2 at byte %3)",
                     {name, result.description(), std::to_string(result.offset)}));
  }
}

// The element's name without its namespace prefix.
std::string_view LocalName(const pugi::xml_node& node) {
  // The view points into the document's own buffer and is valid only as long as the document.
  const std::string_view name = node.name();
  const std::size_t colon = name.find(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// Gives the first match, or a null node. A null node has no children and empty text, so nested
// calls such as Child(Child(a, "b"), "c") need no checks in between, and a missing element reads
// like an empty one.
pugi::xml_node Child(const pugi::xml_node& node, std::string_view local) {
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
    if (child.type() == pugi::node_element && LocalName(child) == local) return child;
  return {};
}

// An attribute by its name without a prefix (r:id, id...).
const char* Attribute(const pugi::xml_node& node, std::string_view local) {
  for (pugi::xml_attribute attribute = node.first_attribute(); attribute;
       attribute = attribute.next_attribute()) {
    std::string_view name = attribute.name();
    const std::size_t colon = name.find(':');
    if (colon != std::string_view::npos) name.remove_prefix(colon + 1);
    // The whole local name is compared, so on a sheet element "id" finds r:id and not sheetId.
    if (name == local) return attribute.value();
  }
  return nullptr;
}

// The whole text has to be the number: "12x", an empty text, a leading space and a value too large
// for a long all give the fallback.
long ToLong(const char* text, long fallback) {
  if (text == nullptr) return fallback;
  long value = 0;
  const char* end = text + std::strlen(text);
  const auto [last, error] = std::from_chars(text, end, value);
  return error == std::errc() && last == end ? value : fallback;
}

// A number as a file writes it ("0.333333333333333", "1E-009").
std::optional<double> ToDouble(const char* text) {
  if (text == nullptr) return std::nullopt;
  const char* end = text + std::strlen(text);
  // std::from_chars does not skip leading spaces itself. It is used because it reads a point as
  // the decimal separator whatever the locale.
  while (text < end && *text == ' ')
    ++text;
  double value = 0;
  const auto [last, error] = std::from_chars(text, end, value);
  // A number out of a double's range, such as 1E999, counts as unreadable too, and the callers
  // then show the file's own text.
  if (error != std::errc() || last != end) return std::nullopt;
  return value;
}

// A text cell's text with TABs and line breaks as spaces.
void AppendCellText(std::string& out, std::string_view text) {
  // TAB and line break separate the cells and rows of the output, so one inside a cell would shift
  // everything after it.
  for (const char c : text)
    out += (c == '\t' || c == '\n' || c == '\r') ? ' ' : c;
}

// ---- The sheet as rows ----------------------------------------------------

// Collects the rows in order and writes them as text.
class TSheetText {
 public:
  explicit TSheetText(const TWorkbookLimits& limits) : limits_(limits) {}

  // Row row (from 1, after the rows given so far) holds cells, the empty
  // ones at its end already dropped; repeated times in a row.
  void Row(long row, const std::vector<std::string>& cells, long repeated = 1) {
    // rows_ is the last row written, so a row number that repeats or goes back is refused. Empty
    // rows do not advance rows_.
    if (row <= rows_)
      throw TWorkbookError(row, Bilingual("the rows of the sheet are out of order"));
    if (cells.empty()) return;  // an empty row is the empty line that comes before the next
    // The test is a subtraction because row + repeated could overflow with a huge repeat count.
    // With a limit of 100, row 99 may be repeated at most twice.
    if (row > limits_.Rows || repeated > limits_.Rows - row + 1) {
      throw TWorkbookError(
          row, Bilingual("the sheet has more than %1 rows", {std::to_string(limits_.Rows)}));
    }
    if (static_cast<long>(cells.size()) > limits_.Columns) {
      throw TWorkbookError(
          row, Bilingual("the row has more than %1 columns", {std::to_string(limits_.Columns)}));
    }
    // An upper bound for one written row: each cell's bytes, one for the TAB or line break after
    // it, and one to spare. The cells "a" and "bc" count 6 and are written as 5 bytes.
    std::size_t line = 1;
    for (const std::string& cell : cells)
      line += cell.size() + 1;
    const std::size_t lines = static_cast<std::size_t>(row - rows_ - 1 + repeated);
    if (line > limits_.TextBytes ||
        static_cast<std::size_t>(repeated) > (limits_.TextBytes - text_.size() - lines) / line) {
      throw TWorkbookError(row, Bilingual("the sheet's text is longer than %1 bytes",
                                          {std::to_string(limits_.TextBytes)}));
    }
    // Makes up for the empty rows passed over since the last written one: after row 2, row 5 first
    // gets two line breaks, for rows 3 and 4. Empty rows at the end of the sheet therefore leave
    // no trace.
    text_.append(static_cast<std::size_t>(row - rows_ - 1), '\n');
    for (long i = 0; i < repeated; ++i) {
      for (std::size_t k = 0; k < cells.size(); ++k) {
        if (k > 0) text_ += '\t';
        text_ += cells[k];
      }
      text_ += '\n';
    }
    rows_ = row + repeated - 1;
  }

  // Moves the text out, so it is to be called once, after the last row.
  std::string Take() { return std::move(text_); }

 private:
  TWorkbookLimits limits_;
  std::string text_;
  long rows_ = 0;  // the rows written
};

void DropEmptyEnd(std::vector<std::string>& cells) {
  while (!cells.empty() && cells.back().empty())
    cells.pop_back();
}

// ---- Office Open XML ------------------------------------------------------

// "xl/worksheets/sheet1.xml" for a target given relative to base's folder,
// or absolute ("/xl/...").
std::string PartPath(std::string_view base, std::string_view target) {
  if (target.starts_with('/')) return std::string(target.substr(1));
  // Without a slash in base, rfind gives npos, and adding 1 wraps to 0, so the folder is empty,
  // meaning the archive's root.
  std::string folder(base.substr(0, base.rfind('/') + 1));
  while (target.starts_with("../")) {
    target.remove_prefix(3);
    // Removes the last folder: "xl/worksheets/" becomes "xl/", and "xl/" becomes empty by the same
    // wrap of npos to 0. A "../" beyond the root is ignored.
    if (!folder.empty()) folder.erase(folder.rfind('/', folder.size() - 2) + 1);
  }
  return folder + std::string(target);
}

// The relationships of a part: id -> (type, target path).
struct TRelation {
  std::string Type;
  std::string Path;
};
std::map<std::string, TRelation> Relations(const TArchive& archive, const std::string& part) {
  // The relationships of "xl/workbook.xml" are in "xl/_rels/workbook.xml.rels". An empty part name
  // stands for the package itself and gives "_rels/.rels".
  const std::size_t slash = part.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : part.substr(0, slash + 1);
  const std::string name = folder + "_rels/" + part.substr(folder.size()) + ".rels";
  std::map<std::string, TRelation> relations;
  std::optional<std::string> data = archive.Read(name);
  // Relationships are optional, so a missing part is an empty map and not an error.
  if (!data) return relations;
  pugi::xml_document document;
  Parse(document, *data, name);
  for (pugi::xml_node node : Child(document, "Relationships").children()) {
    if (LocalName(node) != "Relationship") continue;
    const char* id = Attribute(node, "Id");
    const char* type = Attribute(node, "Type");
    const char* target = Attribute(node, "Target");
    // An entry without an id or a target could not be followed. One without a type is kept, as it
    // can still be found by its id.
    if (id == nullptr || target == nullptr) continue;
    relations[id] = {type != nullptr ? type : "", PartPath(part, target)};
  }
  return relations;
}

std::optional<std::string> RelatedOfType(const std::map<std::string, TRelation>& relations,
                                         std::string_view typeEnd) {
  // Only the end of the type is compared, because the transitional and strict variants of the
  // format use different beginnings. If several match, the first in the order of the ids is taken.
  for (const auto& [id, relation] : relations)
    if (std::string_view(relation.Type).ends_with(typeEnd)) return relation.Path;
  return std::nullopt;
}

// The text of a string item (<si> or <is>): its <t>, or its runs' <t>s; the
// phonetic runs (<rPh>) are not shown.
std::string ItemText(const pugi::xml_node& item) {
  std::string text;
  for (pugi::xml_node child : item.children()) {
    const std::string_view name = LocalName(child);
    if (name == "t") {
      text += child.text().get();
    } else if (name == "r") {
      text += Child(child, "t").text().get();
    }
  }
  return text;
}

// The column of a reference such as "AB12" (from 1), and its row; 0 for a
// part missing.
std::pair<long, long> CellPosition(const char* reference) {
  if (reference == nullptr) return {0, 0};
  // The letters are a base 26 number whose digits run from 1 to 26: Z is 26, AA is 27, and AB is 1
  // * 26 + 2 = 28.
  long column = 0;
  const char* p = reference;
  for (; *p >= 'A' && *p <= 'Z'; ++p) {
    column = column * 26 + (*p - 'A' + 1);
    // Stops a long run of letters before column can overflow, and treats the reference as missing.
    if (column > 1 << 24) return {0, 0};
  }
  return {column, ToLong(p, 0)};
}

// The first and last cell of a range such as "B2:C3", each as column and row; a single cell is
// both corners.
std::pair<std::pair<long, long>, std::pair<long, long>> RangeCorners(std::string_view range) {
  const std::size_t colon = range.find(':');
  const std::string first(range.substr(0, colon));
  const std::string last(colon == std::string_view::npos ? first : range.substr(colon + 1));
  return {CellPosition(first.c_str()), CellPosition(last.c_str())};
}

// Reads one sheet of an Office Open XML workbook. Text drives the steps: workbook part,
// relationships, choice of the sheet, shared strings and styles, then the cells. strings_ and
// shapes_ are appended to and never cleared, so an object serves one call of Text. The archive and
// the options are held by reference and must outlive it.
class TXlsxReader {
 public:
  TXlsxReader(const TArchive& archive, const TSheetOptions& options)
      : archive_(archive), options_(options) {}

  // A sheet's name leads to its part in two steps: the workbook part lists the names with
  // relationship ids, and the relationships turn an id into a path.
  std::string Text() {
    const std::string workbookPart = WorkbookPart();
    std::optional<std::string> workbookData = archive_.Read(workbookPart);
    if (!workbookData) {
      throw TWorkbookError(0, Bilingual("not a workbook: %1 is missing", {workbookPart}));
    }
    pugi::xml_document workbook;
    Parse(workbook, *workbookData, workbookPart);
    const auto relations = Relations(archive_, workbookPart);

    std::vector<std::pair<std::string, std::string>> sheets;  // name, relation id
    for (pugi::xml_node sheet : Child(Child(workbook, "workbook"), "sheets").children()) {
      if (LocalName(sheet) != "sheet") continue;
      const char* name = Attribute(sheet, "name");
      const char* id = Attribute(sheet, "id");
      if (name != nullptr && id != nullptr) sheets.emplace_back(name, id);
    }
    // Points into sheets, which must not change from here on. Without a requested name the first
    // sheet listed is taken.
    const std::string* id = nullptr;
    for (const auto& [name, relation] : sheets) {
      if (!options_.Sheet || name == *options_.Sheet) {
        id = &relation;
        break;
      }
    }
    if (id == nullptr) {
      std::vector<std::string> names;
      for (const auto& [name, relation] : sheets)
        names.push_back(name);
      throw NoSuchSheet(options_.Sheet, names);
    }
    const auto sheetRelation = relations.find(*id);
    if (sheetRelation == relations.end()) {
      throw TWorkbookError(0, Bilingual("not a workbook: the sheet's part is not named"));
    }
    // Both parts are optional, but they must be read before SheetText, since Shown looks cells up
    // in strings_ and shapes_.
    if (const auto strings = RelatedOfType(relations, "/sharedStrings")) ReadStrings(*strings);
    if (const auto styles = RelatedOfType(relations, "/styles")) ReadStyles(*styles);
    return SheetText(sheetRelation->second.Path);
  }

  // Static and public because TOdsReader reports a missing sheet with it too.
  static TWorkbookError NoSuchSheet(const std::optional<std::string>& wanted,
                                    const std::vector<std::string>& names) {
    if (!wanted) return TWorkbookError(0, Bilingual("the workbook has no sheet"));
    std::string list;
    for (const std::string& name : names)
      list += (list.empty() ? "\"" : ", \"") + name + "\"";
    return TWorkbookError(
        0, Bilingual("the workbook has no sheet \"%1\" (its sheets: %2)", {*wanted, list}));
  }

 private:
  std::string WorkbookPart() {
    // The package's relationships name the main part, which need not have the usual path; that
    // path is the fallback.
    for (const auto& [id, relation] : Relations(archive_, "")) {
      if (std::string_view(relation.Type).ends_with("/officeDocument")) return relation.Path;
    }
    return "xl/workbook.xml";
  }

  void ReadStrings(const std::string& part) {
    std::optional<std::string> data = archive_.Read(part);
    if (!data) return;
    pugi::xml_document document;
    Parse(document, *data, part);
    // Cells refer to a string by its position, so an item without text is stored as well; leaving
    // it out would shift the indexes after it.
    for (pugi::xml_node item : Child(document, "sst").children())
      if (LocalName(item) == "si") strings_.push_back(ItemText(item));
  }

  void ReadStyles(const std::string& part) {
    std::optional<std::string> data = archive_.Read(part);
    if (!data) return;
    pugi::xml_document document;
    Parse(document, *data, part);
    const pugi::xml_node styleSheet = Child(document, "styleSheet");
    // Read first, because the cellXfs entries below refer to these formats by id.
    std::map<long, TNumberShape> custom;
    for (pugi::xml_node format : Child(styleSheet, "numFmts").children()) {
      if (LocalName(format) != "numFmt") continue;
      const char* code = Attribute(format, "formatCode");
      custom[ToLong(Attribute(format, "numFmtId"), -1)] =
          ShapeOfFormatCode(code != nullptr ? code : "");
    }
    // One shape is stored per xf, in file order, since a cell's s attribute is the position in
    // this list. An id the file defines itself takes precedence over the built-in meaning.
    for (pugi::xml_node xf : Child(styleSheet, "cellXfs").children()) {
      if (LocalName(xf) != "xf") continue;
      const long id = ToLong(Attribute(xf, "numFmtId"), 0);
      const auto found = custom.find(id);
      shapes_.push_back(found != custom.end() ? found->second : ShapeOfBuiltinFormat(id));
    }
  }

  std::string Shown(const pugi::xml_node& cell) const {
    const char* type = Attribute(cell, "t");
    // A cell without a t attribute holds a number.
    const std::string_view kind = type != nullptr ? type : "n";
    const char* value = Child(cell, "v").text().get();
    if (kind == "s") {
      // The value of a shared string cell is an index. One that is unreadable or out of range
      // shows as an empty cell.
      const long index = ToLong(value, -1);
      if (index < 0 || index >= static_cast<long>(strings_.size())) return "";
      return strings_[static_cast<std::size_t>(index)];
    }
    if (kind == "inlineStr") return ItemText(Child(cell, "is"));
    if (kind == "b") return std::string_view(value) == "1" ? "TRUE" : "FALSE";
    if (kind == "n") {
      // A cell may carry only a style and no value; it counts as empty.
      if (*value == '\0') return "";
      const std::optional<double> number = ToDouble(value);
      if (!number) return value;
      const long style = ToLong(Attribute(cell, "s"), 0);
      // A style index outside the list falls back to the General shape.
      const TNumberShape shape = style >= 0 && style < static_cast<long>(shapes_.size())
                                     ? shapes_[static_cast<std::size_t>(style)]
                                     : TNumberShape{};
      return ShownNumber(*number, shape, options_.Separator);
    }
    return value;  // "str" (a formula's text), "e" (an error's code), "d" (a date)
  }

  std::string SheetText(const std::string& part) {
    std::optional<std::string> data = archive_.Read(part);
    if (!data) {
      throw TWorkbookError(0, Bilingual("not a workbook: the sheet's part %1 is missing", {part}));
    }
    pugi::xml_document document;
    Parse(document, *data, part);
    const pugi::xml_node worksheet = Child(document, "worksheet");

    // The cells a merge covers (all of a merged range but its first cell).
    std::map<long, std::vector<std::pair<long, long>>> covered;  // row -> column ranges
    for (pugi::xml_node merge : Child(worksheet, "mergeCells").children()) {
      const char* reference = Attribute(merge, "ref");
      if (reference == nullptr) continue;
      const auto [first, last] = RangeCorners(reference);
      // Skips references that could not be read and ranges whose corners are reversed.
      if (first.second <= 0 || last.second < first.second || last.first < first.first) continue;
      // Bounds the loop, since a reference may name a last row far beyond the limit.
      const long lastRow = std::min(last.second, options_.Limits.Rows);
      for (long row = first.second; row <= lastRow; ++row) {
        const long from = row == first.second ? first.first + 1 : first.first;
        if (from <= last.first) covered[row].emplace_back(from, last.first);
      }
    }
    const auto isCovered = [&covered](long row, long column) {
      const auto found = covered.find(row);
      if (found == covered.end()) return false;
      return std::any_of(found->second.begin(), found->second.end(), [column](const auto& range) {
        return column >= range.first && column <= range.second;
      });
    };

    TSheetText text(options_.Limits);
    long row = 0;
    std::vector<std::string> cells;
    for (pugi::xml_node rowNode : Child(worksheet, "sheetData").children()) {
      if (LocalName(rowNode) != "row") continue;
      // The row number is optional; a row without one follows the row before it.
      row = ToLong(Attribute(rowNode, "r"), row + 1);
      if (row <= 0 || row > options_.Limits.Rows) {
        throw TWorkbookError(row, Bilingual("a row of the sheet lies outside it"));
      }
      cells.clear();
      long column = 0;
      for (pugi::xml_node cell : rowNode.children()) {
        if (LocalName(cell) != "c") continue;
        const auto [named, namedRow] = CellPosition(Attribute(cell, "r"));
        // A cell without a reference stands directly after the previous one, counting covered and
        // empty cells too.
        column = named > 0 ? named : column + 1;
        // The size of cells is the column of the last cell stored, so a column at or before it
        // would overwrite a cell already read.
        if (column <= static_cast<long>(cells.size())) {
          throw TWorkbookError(row, Bilingual("the cells of the row are out of order"));
        }
        if (column > options_.Limits.Columns) {
          throw TWorkbookError(row, Bilingual("the row has more than %1 columns",
                                              {std::to_string(options_.Limits.Columns)}));
        }
        if (isCovered(row, column)) continue;
        std::string shown;
        AppendCellText(shown, Shown(cell));
        if (shown.empty()) continue;
        // Fills the columns passed over with empty strings. As only cells with text extend the
        // row, its last cell is never empty, which is what TSheetText::Row expects.
        cells.resize(static_cast<std::size_t>(column));
        cells.back() = std::move(shown);
      }
      text.Row(row, cells);
    }
    return text.Take();
  }

  const TArchive& archive_;
  const TSheetOptions& options_;
  std::vector<std::string> strings_;
  std::vector<TNumberShape> shapes_;  // by the cell's style index
};

// ---- OpenDocument ---------------------------------------------------------

// The shown text of a cell's paragraphs, with <text:s> as its spaces and
// <text:tab> and <text:line-break> as a space (see AppendCellText).
void AppendParagraph(std::string& out, const pugi::xml_node& node) {
  // Calls itself for nested elements such as spans and links, so their text is joined in reading
  // order. Annotations and notes are left out together with everything inside them.
  for (pugi::xml_node child : node.children()) {
    if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
      AppendCellText(out, child.value());
      continue;
    }
    if (child.type() != pugi::node_element) continue;
    const std::string_view name = LocalName(child);
    if (name == "s") {
      // Without a count the element is one space. The upper bound keeps a huge count in the file
      // from filling memory.
      const long count = std::clamp(ToLong(Attribute(child, "c"), 1), 1L, 1024L);
      out.append(static_cast<std::size_t>(count), ' ');
    } else if (name == "tab" || name == "line-break") {
      out += ' ';
    } else if (name != "annotation" && name != "note") {
      AppendParagraph(out, child);
    }
  }
}

// Reads one sheet of an OpenDocument spreadsheet. Text gathers the styles of styles.xml and
// content.xml into the two maps, then passes the chosen table to TableText, which calls RowCells
// for each row, and that calls Shown for its cells. The archive and the options are held by
// reference and must outlive the object.
class TOdsReader {
 public:
  TOdsReader(const TArchive& archive, const TSheetOptions& options)
      : archive_(archive), options_(options) {}

  std::string Text() {
    std::optional<std::string> styles = archive_.Read("styles.xml");
    pugi::xml_document stylesDocument;
    if (styles) {
      Parse(stylesDocument, *styles, "styles.xml");
      ReadStyles(Child(stylesDocument, "document-styles"));
    }
    std::optional<std::string> content = archive_.Read("content.xml");
    if (!content) throw TWorkbookError(0, Bilingual("not a workbook: content.xml is missing"));
    pugi::xml_document document;
    Parse(document, *content, "content.xml");
    const pugi::xml_node root = Child(document, "document-content");
    // Comes after styles.xml, so a style of the same name in content.xml replaces the earlier one,
    // and before TableText, which needs both maps filled.
    ReadStyles(root);
    const pugi::xml_node spreadsheet = Child(Child(root, "body"), "spreadsheet");
    std::vector<std::string> names;
    for (pugi::xml_node table : spreadsheet.children()) {
      if (LocalName(table) != "table") continue;
      const char* name = Attribute(table, "name");
      const std::string tableName = name != nullptr ? name : "";
      if (!options_.Sheet || tableName == *options_.Sheet) return TableText(table);
      names.push_back(tableName);
    }
    throw TXlsxReader::NoSuchSheet(options_.Sheet, names);
  }

 private:
  // The number styles (by name) and the cell styles' number styles, from
  // office:styles and office:automatic-styles.
  void ReadStyles(const pugi::xml_node& root) {
    for (const char* group : {"styles", "automatic-styles"}) {
      for (pugi::xml_node style : Child(root, group).children()) {
        const std::string_view kind = LocalName(style);
        const char* name = Attribute(style, "name");
        if (name == nullptr) continue;
        if (kind == "style") {
          const char* data = Attribute(style, "data-style-name");
          // Only the name is stored; ShapeOf looks up the number style later, so the two kinds of
          // style may come in either order.
          if (data != nullptr) cellStyles_[name] = data;
        } else if (kind == "number-style" || kind == "percentage-style") {
          // Stays General when the style has neither of the two children read below, as with a
          // fraction. Kinds not read here, such as date styles, get no entry at all.
          TNumberShape shape;
          if (const pugi::xml_node number = Child(style, "number")) {
            shape.Kind =
                kind == "percentage-style" ? TNumberShape::nkPercent : TNumberShape::nkFixed;
            shape.Places = static_cast<int>(
                std::clamp(ToLong(Attribute(number, "decimal-places"), 0), 0L, 30L));
          } else if (const pugi::xml_node scientific = Child(style, "scientific-number")) {
            shape.Kind = TNumberShape::nkScientific;
            shape.Places = static_cast<int>(
                std::clamp(ToLong(Attribute(scientific, "decimal-places"), 0), 0L, 30L));
          }
          numberStyles_[name] = shape;
        }
      }
    }
  }

  // Goes from cell style to number style to shape. A miss at either step, or a null cellStyle,
  // gives the default for the value's type: 0.25 as a percentage reads 25%, as a float 0.25.
  TNumberShape ShapeOf(const char* cellStyle, bool percentage) const {
    if (cellStyle != nullptr) {
      const auto style = cellStyles_.find(cellStyle);
      if (style != cellStyles_.end()) {
        const auto shape = numberStyles_.find(style->second);
        if (shape != numberStyles_.end()) return shape->second;
      }
    }
    return percentage ? TNumberShape{TNumberShape::nkPercent, 0} : TNumberShape{};
  }

  std::string Shown(const pugi::xml_node& cell, const char* columnStyle) const {
    const char* type = Attribute(cell, "value-type");
    const std::string_view kind = type != nullptr ? type : "";
    if (kind == "float" || kind == "percentage") {
      // Numbers are formatted from the stored value and not taken from the cell's text, so that
      // they get the separator asked for in the options. If the value cannot be read, the text
      // below is used.
      if (const std::optional<double> value = ToDouble(Attribute(cell, "value"))) {
        const char* style = Attribute(cell, "style-name");
        // The cell's own style comes first, then its column's default, which may be null.
        return ShownNumber(*value,
                           ShapeOf(style != nullptr ? style : columnStyle, kind == "percentage"),
                           options_.Separator);
      }
    }
    std::string text;
    bool first = true;
    for (pugi::xml_node child : cell.children()) {
      if (child.type() != pugi::node_element || LocalName(child) != "p") continue;
      if (!first) text += ' ';  // the paragraphs are lines of the cell
      first = false;
      AppendParagraph(text, child);
    }
    return text;
  }

  // The columns' default cell styles, for cells without a style of their own.
  std::vector<std::string> ColumnStyles(const pugi::xml_node& table) const {
    // The result is indexed by column from 0, with an empty string where a column names no style.
    std::vector<std::string> styles;
    // A lambda cannot name itself, so it receives itself as self in order to descend into column
    // groups.
    const auto walk = [&](const auto& self, const pugi::xml_node& node) -> void {
      for (pugi::xml_node child : node.children()) {
        const std::string_view name = LocalName(child);
        if (name == "table-column") {
          const long repeated = std::clamp(ToLong(Attribute(child, "number-columns-repeated"), 1),
                                           1L, options_.Limits.Columns);
          const char* style = Attribute(child, "default-cell-style-name");
          // resize only appends here: a column repeated twice and then one repeated three times
          // give 2 and then 5 entries. The limit on the total keeps repeat counts from growing the
          // list without bound.
          const std::size_t upTo = std::min(styles.size() + static_cast<std::size_t>(repeated),
                                            static_cast<std::size_t>(options_.Limits.Columns));
          styles.resize(upTo, style != nullptr ? style : "");
        } else if (name == "table-column-group" || name == "table-header-columns" ||
                   name == "table-columns") {
          self(self, child);
        }
      }
    };
    walk(walk, table);
    return styles;
  }

  std::string TableText(const pugi::xml_node& table) {
    const std::vector<std::string> columnStyles = ColumnStyles(table);
    TSheetText text(options_.Limits);
    long row = 0;  // the rows so far
    std::vector<std::string> cells;
    // Descends into row groups and header rows in document order, with row counting across all of
    // them.
    const auto rows = [&](const auto& self, const pugi::xml_node& node) -> void {
      for (pugi::xml_node child : node.children()) {
        const std::string_view name = LocalName(child);
        if (name == "table-row-group" || name == "table-header-rows" || name == "table-rows") {
          self(self, child);
          continue;
        }
        if (name != "table-row") continue;
        const long repeated = std::max(ToLong(Attribute(child, "number-rows-repeated"), 1), 1L);
        RowCells(child, columnStyles, cells);
        // Sheets often end in one empty row repeated up to the last row of the program that wrote
        // them. Such a filler may pass the limit; rows with content may not. With a limit of 100
        // and 98 rows read, a repeat of 5 is beyond it.
        if (repeated > options_.Limits.Rows - row) {
          if (!cells.empty()) {
            throw TWorkbookError(row + 1, Bilingual("the sheet has more than %1 rows",
                                                    {std::to_string(options_.Limits.Rows)}));
          }
          // From here any further row with content fails the test above, as no rows are left.
          row = options_.Limits.Rows;  // empty rows to the sheet's end
          continue;
        }
        // Empty rows are passed on too; Row ignores them, and the next row with content makes up
        // the gap.
        text.Row(row + 1, cells, repeated);
        row += repeated;
      }
    };
    rows(rows, table);
    return text.Take();
  }

  // Fills cells with one row's texts, expanding repeated cells. Empty cells only move column
  // forward; they become entries when a cell with text follows them, so a long empty filler at the
  // end of a row costs nothing.
  void RowCells(const pugi::xml_node& rowNode, const std::vector<std::string>& columnStyles,
                std::vector<std::string>& cells) const {
    cells.clear();
    long column = 0;   // the columns so far
    long written = 0;  // the columns up to the last cell that is not empty
    for (pugi::xml_node cell : rowNode.children()) {
      const std::string_view name = LocalName(cell);
      if (name != "table-cell" && name != "covered-table-cell") continue;
      const long repeated = std::max(ToLong(Attribute(cell, "number-columns-repeated"), 1), 1L);
      std::string shown;
      // A cell covered by a merge keeps its place in the row but is shown empty, whatever it
      // contains.
      if (name == "table-cell") {
        const std::size_t index = static_cast<std::size_t>(column);
        const char* columnStyle = index < columnStyles.size() && !columnStyles[index].empty()
                                      ? columnStyles[index].c_str()
                                      : nullptr;
        shown = Shown(cell, columnStyle);
      }
      if (shown.empty()) {
        // Stops at one past the limit instead of adding, so a huge repeat count cannot overflow.
        // Empty cells may run past the limit, but a later cell with text is then refused below.
        column = repeated > options_.Limits.Columns - column ? options_.Limits.Columns + 1
                                                             : column + repeated;
        continue;
      }
      if (column > options_.Limits.Columns - repeated) {
        throw TWorkbookError(0, Bilingual("a row of the sheet has more than %1 columns",
                                          {std::to_string(options_.Limits.Columns)}));
      }
      // Adds the empty cells passed over: with text in A and D only, cells grows from 1 to 3
      // entries before D is pushed as the fourth.
      cells.resize(static_cast<std::size_t>(column));
      for (long i = 0; i < repeated; ++i)
        cells.push_back(shown);
      column += repeated;
      written = column;
    }
    cells.resize(static_cast<std::size_t>(written));
    DropEmptyEnd(cells);
  }

  const TArchive& archive_;
  const TSheetOptions& options_;
  std::map<std::string, std::string> cellStyles_;     // cell style -> number style
  std::map<std::string, TNumberShape> numberStyles_;  // number style -> shape
};

constexpr std::string_view kOdsMimeType = "application/vnd.oasis.opendocument.spreadsheet";

// An OpenDocument file states its type in the mimetype part, which must match exactly. For an
// .xlsx the package relationships are enough, because the workbook may lie at another path, which
// WorkbookPart then looks up.
std::optional<TWorkbookKind> KindOf(const TArchive& archive) {
  if (const std::optional<std::string> mime = archive.Read("mimetype")) {
    if (*mime == kOdsMimeType) return TWorkbookKind::wkOds;
  }
  if (archive.Has("xl/workbook.xml") || archive.Has("_rels/.rels")) return TWorkbookKind::wkXlsx;
  return std::nullopt;
}

}  // namespace

bool LooksLikeZip(std::string_view bytes) noexcept {
  // The signature of a zip entry's header. An archive without entries starts differently and is
  // not accepted.
  return bytes.starts_with(std::string_view("PK\x03\x04", 4));
}

// Opens the archive with the default limits, as there are no options here. A file that cannot be
// opened or read is simply no workbook, while std::bad_alloc still reaches the caller.
std::optional<TWorkbookKind> WorkbookKind(std::string_view bytes) {
  if (!LooksLikeZip(bytes)) return std::nullopt;
  try {
    const TArchive archive(bytes, TWorkbookLimits{});
    return KindOf(archive);
  } catch (const TWorkbookError&) {
    return std::nullopt;
  }
}

std::string SheetAsText(std::string_view bytes, const TSheetOptions& options) {
  // Checked before the archive is opened, so an oversized file costs no parsing.
  if (bytes.size() > options.Limits.FileBytes) {
    throw TWorkbookError(0, Bilingual("the workbook is larger than %1 bytes",
                                      {std::to_string(options.Limits.FileBytes)}));
  }
  const TArchive archive(bytes, options.Limits);
  const std::optional<TWorkbookKind> kind = KindOf(archive);
  if (!kind) {
    throw TWorkbookError(0, Bilingual("a zip archive, but neither an .xlsx nor an .ods workbook"));
  }
  // The reader is a temporary that borrows archive and options; both outlive it, and the text is
  // returned by value.
  if (*kind == TWorkbookKind::wkOds) return TOdsReader(archive, options).Text();
  return TXlsxReader(archive, options).Text();
}

}  // namespace gauss::workbook
