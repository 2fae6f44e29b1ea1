/*
 * Turns checked works into one class table, written as aligned text, CSV or an HTML page. Row
 * gives the ten cell texts that the three writers share, so they differ in escaping, alignment and
 * markup but not in content. The writers address cells by position, so the column order joins the
 * headings, Row and the index tests. Each writer builds its whole output in a string and sends it
 * to the stream in one go at the end.
 */
#include "classroom/work_class.h"

#include <algorithm>

#include "batch/html_page.h"
#include "batch/visible_text.h"
#include "classroom/work_report.h"

namespace gauss::batch {

namespace {

// The order here is fixed by Row and by the position tests below: 2 is the file, 3 and 4 are the
// points, 5 to 9 the five scored stages. Moving a column means changing those places too.
const char* const kColumns[] = {"Student", "Příklad", "Soubor", "Body",   "Max.",
                                "Krok 1",  "Krok 2",  "Krok 3", "Řešení", "Determinant"};
constexpr std::size_t kColumnCount = std::size(kColumns);

// The cells of one row, as texts; the points with separator.
std::vector<std::string> Row(const TClassEntry& entry, const TDecimalSeparator& separator) {
  std::vector<std::string> row;
  // A work that could not be read still gives ten cells, because WriteClassText indexes every row
  // up to kColumnCount. The reader's message stands in the first stage column, which is where
  // WriteClassHtml looks for it.
  if (!entry.Report) {
    row = {"", "", entry.Name, "", "", "nelze přečíst: " + entry.Problem, "", "", "", ""};
    return row;
  }
  const TWorkReport& report = *entry.Report;
  row.push_back(report.Student);
  row.push_back(report.Exercise);
  row.push_back(entry.Name);
  row.push_back(PointsText(report.Points, separator));
  row.push_back(PointsText(report.MaxPoints, separator));
  for (const TStageScore& score : report.Scores) {
    // The dash marks a stage that carries no points and has no slip. A stage worth no points but
    // with a slip still shows the slip.
    if (score.Max == 0 && score.FirstSlip.empty()) {
      row.push_back("—");
    } else {
      row.push_back(score.FirstSlip.empty() ? "správně" : score.FirstSlip);
    }
  }
  return row;
}

// The width of text on a terminal, in code points.
std::size_t Width(const std::string& text) {
  // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so "Řešení" with its 9 bytes
  // counts as 6. Padding by bytes would shift the columns after an accented letter.
  std::size_t width = 0;
  for (const char c : text)
    width += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return width;
}

// Quotes a cell that contains a quote, a line break or the delimiter in force, and doubles the
// quotes inside: a"b becomes "a""b". With ";" as the delimiter, "2,5" stays unquoted.
std::string CsvCell(const std::string& text, char delimiter) {
  if (text.find_first_of(std::string("\"\r\n") + delimiter) == std::string::npos) return text;
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

// A number cell for a spreadsheet: a text starting with "=", "+", "-" or "@"
// would be read as a formula, so a name so written gets a leading quote.
std::string Harmless(const std::string& text) {
  // Just the first byte is tested. The dash that Row writes for an unscored stage is a multi-byte
  // character, not the ASCII "-", so it passes unchanged.
  if (!text.empty() && std::string_view("=+-@").find(text[0]) != std::string_view::npos)
    return "'" + text;
  return text;
}

// "1 práce", "3 práce", "30 prací".
std::string WorksText(std::size_t count) {
  return std::to_string(count) + (count >= 1 && count <= 4 ? " práce" : " prací");
}

}  // namespace

void WriteClassText(std::ostream& out, const std::vector<TClassEntry>& entries) {
  std::vector<std::vector<std::string>> rows;
  rows.emplace_back(std::begin(kColumns), std::end(kColumns));
  for (const TClassEntry& entry : entries) {
    TDecimalSeparator separator;
    // Points are written with the separator of the work itself, so rows of one table may differ;
    // an unread work has no points and keeps the default.
    if (entry.Report) separator = entry.Report->Separator;
    std::vector<std::string> row = Row(entry, separator);
    // Must come before the widths are measured, since the replaced text may have another length
    // than the original.
    for (std::string& cell : row)
      cell = VisibleText(cell);
    rows.push_back(std::move(row));
  }
  // The last column is neither measured nor padded, as nothing follows it. The others get their
  // widest cell plus two spaces; the subtraction below cannot wrap, because the same Width gave
  // the maximum.
  std::vector<std::size_t> widths(kColumnCount, 0);
  for (const auto& row : rows)
    for (std::size_t c = 0; c + 1 < kColumnCount; ++c)
      widths[c] = std::max(widths[c], Width(row[c]));
  std::string text = "Třída: " + WorksText(entries.size()) + "\n";
  for (const auto& row : rows) {
    std::string line;
    for (std::size_t c = 0; c < kColumnCount; ++c) {
      line += row[c];
      if (c + 1 < kColumnCount) line += std::string(widths[c] - Width(row[c]) + 2, ' ');
    }
    // Empty cells at the end of a row, as for an unread work, would otherwise leave their padding
    // behind.
    while (!line.empty() && line.back() == ' ')
      line.pop_back();
    text += line + "\n";
  }
  out << text;
}

void WriteClassCsv(std::ostream& out, const std::vector<TClassEntry>& entries,
                   const TDecimalSeparator& separator) {
  // The decimal comma would split "2,5" into two cells if it were also the delimiter. One
  // separator serves the whole file here, not the one of each work.
  const char delimiter = separator.Utf8() == "," ? ';' : ',';
  std::string text = "\xEF\xBB\xBF";
  const auto line = [&](const std::vector<std::string>& cells) {
    for (std::size_t c = 0; c < cells.size(); ++c) {
      if (c > 0) text += delimiter;
      text += CsvCell(cells[c], delimiter);
    }
    text += "\r\n";
  };
  line(std::vector<std::string>(std::begin(kColumns), std::end(kColumns)));
  for (const TClassEntry& entry : entries) {
    std::vector<std::string> row = Row(entry, separator);
    // Columns 3 and 4 are the points. A leading quote would turn a negative number into text, so
    // they are left out.
    for (std::size_t c = 0; c < row.size(); ++c)
      if (c != 3 && c != 4) row[c] = Harmless(row[c]);
    line(row);
  }
  out << text;
}

void WriteClassHtml(std::ostream& out, const std::vector<TClassEntry>& entries, bool reports) {
  std::string html(WorkHtmlHead());
  html += "<section class=\"class\">\n<h1>Kontrola prací třídy — Gaussova eliminační metoda</h1>\n";
  html += "<p>" + WorksText(entries.size()) + "</p>\n";
  // The names and the slips get the room, the numbers little; printed on
  // landscape pages, a slip such as "x2: napsáno „-25/12“, očekáváno -37/12"
  // wraps between its words.
  html +=
      "<table class=\"class\">\n<colgroup><col style=\"width:13%\"><col style=\"width:6%\">"
      "<col style=\"width:17%\"><col style=\"width:5%\"><col style=\"width:5%\">"
      "<col span=\"5\" style=\"width:10.8%\"></colgroup>\n<thead><tr>";
  for (const char* column : kColumns)
    html += std::string("<th>") + column + "</th>";
  html += "</tr></thead>\n<tbody>\n";
  for (const TClassEntry& entry : entries) {
    TDecimalSeparator separator;
    if (entry.Report) separator = entry.Report->Separator;
    const std::vector<std::string> row = Row(entry, separator);
    html += "<tr>";
    for (std::size_t c = 0; c < row.size(); ++c) {
      // Compares with the exact texts that Row writes; changing either word there without this
      // line would colour right stages as wrong.
      const bool right = row[c] == "správně" || row[c] == "—";
      const bool stage = c >= 5;
      std::string classes = c == 3 || c == 4 ? "num" : (stage ? (right ? "ok" : "bad") : "");
      // One cell spans the five stage columns, so the row still fills ten; the break skips the
      // four empty cells that Row added.
      if (!entry.Report && c == 5) {
        html += "<td class=\"bad\" colspan=\"5\">" + EscapeHtml(row[c]) + "</td>";
        break;
      }
      html += classes.empty() ? "<td>" : "<td class=\"" + classes + "\">";
      // Escaping comes before the break marks are put in, since afterwards the inserted tags
      // themselves would be escaped and shown as text.
      std::string cell = EscapeHtml(row[c]);
      if (c == 2) {
        // A long path breaks after a folder's slash rather than in a name.
        std::string broken;
        for (const char ch : cell)
          broken += ch == '/' ? std::string("/<wbr>") : std::string(1, ch);
        cell = broken;
      }
      html += cell + "</td>";
    }
    html += "</tr>\n";
  }
  html += "</tbody>\n</table>\n</section>\n";
  if (reports) {
    // An entry with a Report must also have its Work, which is dereferenced here without a test.
    // Unread entries get no section.
    for (const TClassEntry& entry : entries)
      if (entry.Report) html += WorkHtmlSection(*entry.Work, *entry.Report);
  }
  html += "</body>\n</html>\n";
  out << html;
}

}  // namespace gauss::batch
