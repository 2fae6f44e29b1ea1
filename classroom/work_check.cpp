#include "classroom/work_check.h"

#include <algorithm>
#include <iterator>

#include "core/solver.h"
#include "core/utf8.h"
#include "study/exact_number.h"
#include "study/exact_reference.h"

namespace gauss::batch {

namespace {

constexpr std::size_t kLargestWork = 1 << 20;  // bytes; a sheet of hand work is far smaller
constexpr std::size_t kLargestMatrices = 10;   // the system, three steps, exchanges and scalings

// ---------------------------------------------------------------- reading

struct TLine {
  long Number = 0;
  std::vector<std::string> Cells;
};

char FindDelimiter(const std::vector<std::pair<long, std::string>>& lines) {
  for (const auto& [number, text] : lines)
    if (text.find('\t') != std::string::npos) return '\t';
  for (const auto& [number, text] : lines)
    if (text.find(';') != std::string::npos) return ';';
  return ',';
}

std::vector<std::string> SplitCells(const std::string& line, char delimiter,
                                    const std::string& name, long number) {
  std::vector<std::string> cells(1);
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (delimiter != '\t' && c == '"') {
      if (quoted && i + 1 < line.size() && line[i + 1] == '"') {
        cells.back() += '"';
        ++i;
      } else {
        quoted = !quoted;
      }
    } else if (c == delimiter && !quoted) {
      cells.emplace_back();
    } else {
      cells.back() += c;
    }
  }
  if (quoted) throw TInputError(name, number, "buňka v uvozovkách není uzavřena");
  return cells;
}

// text with the minus sign U+2212 and the en dash U+2013, which a typeset
// sheet or a word processor puts where a minus is meant, as "-".
std::string WithAsciiMinus(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text.substr(i, 3) == "\u2212" || text.substr(i, 3) == "\u2013") {
      out += '-';
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

// Whether text holds two words apart: cells that spaces were meant to
// separate.
bool SpacesBetween(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" ");
  if (first == std::string_view::npos) return false;
  const std::size_t last = text.find_last_not_of(" ");
  return text.substr(first, last - first + 1).find(' ') != std::string_view::npos;
}

constexpr std::string_view kSpacesHint =
    "; buňky oddělujte tabulátorem (nebo středníkem), mezery je neoddělují";

// The decimal places of a number text that the grammar accepted: its
// fraction digits less its exponent; -1 for a text with neither separator
// nor exponent (a whole number, compared exactly).
int DecimalPlaces(std::string_view text, const TDecimalSeparator& separator) {
  const std::size_t at = text.find(separator.Utf8());
  long long fraction = 0;
  std::size_t pos = text.find_first_of("eE");
  if (at != std::string_view::npos) {
    for (std::size_t i = at + separator.Utf8().size();
         i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
      ++fraction;
  }
  if (at == std::string_view::npos && pos == std::string_view::npos) return -1;
  long long exponent = 0;
  if (pos != std::string_view::npos) {
    ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) negative = text[pos++] == '-';
    for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos)
      exponent = std::min(exponent * 10 + (text[pos] - '0'), 100000LL);
    if (negative) exponent = -exponent;
  }
  return static_cast<int>(std::clamp(fraction - exponent, 0LL, 10000LL));
}

TWorkCell ReadCell(const std::string& text, const TDecimalSeparator& separator,
                   const std::string& name, long line, std::size_t column) {
  TWorkCell cell;
  cell.Text = text;
  const std::string ascii = WithAsciiMinus(text);
  const auto fail = [&](const std::string& why) -> TInputError {
    std::string problem = "buňka " + std::to_string(column + 1) + " „" + text + "“ " + why;
    if (SpacesBetween(ascii)) problem += kSpacesHint;
    return TInputError(name, line, problem);
  };
  const auto read = [&](std::string_view part, mpq_class& value) {
    const TExactReading reading = ReadExactNumber(part, separator, value);
    if (reading == TExactReading::erNoNumber) throw fail("není číslo ani zlomek p/q");
    if (reading == TExactReading::erTooLong) {
      throw fail("má v zápisu bez exponentu více než " + std::to_string(kLargestExactDigits) +
                 " číslic");
    }
  };
  const std::size_t slash = ascii.find('/');
  if (slash != std::string::npos) {
    mpq_class numerator, denominator;
    read(std::string_view(ascii).substr(0, slash), numerator);
    read(std::string_view(ascii).substr(slash + 1), denominator);
    if (denominator == 0) throw fail("dělí nulou");
    cell.Value = numerator / denominator;
    return cell;
  }
  read(ascii, cell.Value);
  cell.Places = DecimalPlaces(ascii, separator);
  if (cell.Places >= 0) {
    mpz_class unit;
    mpz_ui_pow_ui(unit.get_mpz_t(), 10, static_cast<unsigned long>(cell.Places));
    cell.HalfWidth = mpq_class(1, 2 * unit);
    cell.HalfWidth.canonicalize();
  }
  return cell;
}

// The student and the exercise from the first comment ("# Jana Nováková,
// příklad 1").
void TakeComment(std::string_view comment, TWork& work) {
  const auto trim = [](std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return std::string();
    return std::string(text.substr(first, text.find_last_not_of(" \t") - first + 1));
  };
  std::string all = trim(comment.substr(comment.find_first_not_of('#') == std::string_view::npos
                                            ? comment.size()
                                            : comment.find_first_not_of('#')));
  const std::size_t comma = all.rfind(',');
  if (comma != std::string::npos) {
    std::string tail = trim(std::string_view(all).substr(comma + 1));
    for (std::string_view word : {"příklad", "Příklad", "př.", "cvičení", "úloha"}) {
      if (tail.compare(0, word.size(), word) != 0) continue;
      std::string rest = trim(std::string_view(tail).substr(word.size()));
      if (!rest.empty() && rest.find_first_not_of("0123456789") == std::string::npos) {
        work.Student = trim(std::string_view(all).substr(0, comma));
        work.Exercise = rest;
        return;
      }
    }
  }
  work.Student = all;
}

// ---------------------------------------------------------------- exact spans

// The values a written cell stands for: [Lo, Hi]; Unbounded after a division
// by a span that holds zero.
struct TSpan {
  mpq_class Lo, Hi;
  bool Unbounded = false;
};

TSpan Point(const mpq_class& value) {
  return {value, value, false};
}

TSpan Of(const TWorkCell& cell) {
  return {cell.Value - cell.HalfWidth, cell.Value + cell.HalfWidth, false};
}

TSpan operator-(const TSpan& a, const TSpan& b) {
  if (a.Unbounded || b.Unbounded) return {0, 0, true};
  return {a.Lo - b.Hi, a.Hi - b.Lo, false};
}

TSpan operator-(const TSpan& a) {
  return {-a.Hi, -a.Lo, a.Unbounded};
}

TSpan operator+(const TSpan& a, const TSpan& b) {
  if (a.Unbounded || b.Unbounded) return {0, 0, true};
  return {a.Lo + b.Lo, a.Hi + b.Hi, false};
}

TSpan operator*(const TSpan& a, const TSpan& b) {
  if (a.Unbounded || b.Unbounded) return {0, 0, true};
  const mpq_class p[] = {a.Lo * b.Lo, a.Lo * b.Hi, a.Hi * b.Lo, a.Hi * b.Hi};
  return {*std::min_element(std::begin(p), std::end(p)),
          *std::max_element(std::begin(p), std::end(p)), false};
}

bool HoldsZero(const TSpan& a) {
  return a.Unbounded || (a.Lo <= 0 && a.Hi >= 0);
}

TSpan operator/(const TSpan& a, const TSpan& b) {
  if (a.Unbounded || HoldsZero(b)) return {0, 0, true};
  return a * TSpan{1 / b.Hi, 1 / b.Lo, false};
}

mpq_class RoundTo(const mpq_class& value, int places) {
  mpz_class unit;
  mpz_ui_pow_ui(unit.get_mpz_t(), 10, static_cast<unsigned long>(places));
  const mpq_class scaled = abs(value) * unit + mpq_class(1, 2);
  mpz_class rounded;
  mpz_fdiv_q(rounded.get_mpz_t(), scaled.get_num_mpz_t(), scaled.get_den_mpz_t());
  mpq_class result(value < 0 ? mpz_class(-rounded) : rounded, unit);
  result.canonicalize();
  return result;
}

// The values a multiplier in span takes when it is rounded to places
// (rounding keeps the order, so the ends' roundings bound it).
TSpan Rounded(const TSpan& span, int places) {
  if (span.Unbounded) return span;
  return {RoundTo(span.Lo, places), RoundTo(span.Hi, places), false};
}

bool Meets(const TWorkCell& cell, const TSpan& span) {
  if (span.Unbounded) return true;
  return cell.Value - cell.HalfWidth <= span.Hi && span.Lo <= cell.Value + cell.HalfWidth;
}

// A matrix as the checker carries it on: the spans of the cells as written
// and the values written (the student's own numbers, from which every next
// value is computed); for a step the student skipped, the spans and values
// of the step done from the matrix before.
struct TState {
  std::array<std::array<TSpan, 5>, 4> Span;
  std::array<std::array<mpq_class, 5>, 4> Value;
};

TState Written(const TWorkMatrix& cells) {
  TState state;
  for (int i = 0; i < 4; ++i)
    for (int c = 0; c < 5; ++c) {
      state.Span[i][c] = Of(cells[i][c]);
      state.Value[i][c] = cells[i][c].Value;
    }
  return state;
}

TCellError CellError(int row, int column, const TWorkCell& written, const mpq_class& expected,
                     const TDecimalSeparator& separator) {
  TCellError error;
  error.Row = row + 1;
  error.Column = column + 1;
  error.Written = written.Text;
  error.Expected = expected;
  error.ExpectedText = ExactText(expected, separator);
  if (written.Places >= 0) error.ExpectedRounded = PlacesText(expected, written.Places, separator);
  return error;
}

// The first row from k whose entry in column k is usable by the program's
// rule; -1 when none is.
int RuleRow(const TState& previous, int k) {
  const mpq_class threshold(PivotThreshold);
  for (int q = k; q < 4; ++q)
    if (abs(previous.Value[q][k]) >= threshold) return q;
  return -1;
}

// Whether column k of state is zero on and below the diagonal: nothing to
// eliminate and no pivot to take.
bool EmptyColumn(const TState& state, int k) {
  for (int i = k; i < 4; ++i)
    if (state.Value[i][k] != 0) return false;
  return true;
}

// What one row of a block is expected to be: the span of each cell, the
// value computed from the student's numbers, and the span with the
// multiplier rounded to a cell's places (a student working in decimals
// rounds the multiplier as the cells); Rounding false where there is no
// multiplier.
struct TRowExpectation {
  std::array<TSpan, 5> Span;
  std::array<mpq_class, 5> Value;
  bool Eliminated = false;
  int Source = 0, Pivot = 0, Column = 0;  // of the previous matrix, for the rounded multiplier
};

bool MeetsCell(const TWorkCell& cell, const TRowExpectation& row, const TState& p, int c) {
  if (Meets(cell, row.Span[c])) return true;
  if (!row.Eliminated || cell.Places < 0 || c == row.Column) return false;
  const TSpan m =
      Rounded(p.Span[row.Source][row.Column] / p.Span[row.Pivot][row.Column], cell.Places);
  return Meets(cell, p.Span[row.Source][c] - m * p.Span[row.Pivot][c]);
}

// The simplest fraction in [lo, hi] (0 < lo <= hi): the one of the smallest
// denominator, and of those the smallest numerator; none where the search
// runs deep (no factor a student would choose).
std::optional<mpq_class> SimplestPositive(const mpq_class& lo, const mpq_class& hi, int depth) {
  mpz_class whole;
  mpz_fdiv_q(whole.get_mpz_t(), lo.get_num_mpz_t(), lo.get_den_mpz_t());
  if (whole == lo) return mpq_class(whole);
  if (whole + 1 <= hi) return mpq_class(whole + 1);
  if (depth == 0) return std::nullopt;
  const std::optional<mpq_class> rest =
      SimplestPositive(1 / (hi - whole), 1 / (lo - whole), depth - 1);
  if (!rest) return std::nullopt;
  mpq_class result = whole + 1 / *rest;
  result.canonicalize();
  return result;
}

// The factor a student multiplies a row by, from the span the written
// numbers allow: the simplest number in it, when it is one a student
// chooses: a whole number (to clear fractions) or its reciprocal (to divide
// out a common factor). A fraction such as 5/7 is rather what a sign slip
// makes of a row of two entries.
std::optional<mpq_class> Simplest(const TSpan& span) {
  std::optional<mpq_class> value = span.Lo > 0 ? SimplestPositive(span.Lo, span.Hi, 12)
                                               : SimplestPositive(-span.Hi, -span.Lo, 12);
  if (!value) return std::nullopt;
  if (span.Lo < 0) *value = -*value;
  const mpz_class numerator = abs(value->get_num());
  const mpz_class& denominator = value->get_den();
  if (numerator == 1 || denominator == 1) return value;
  return std::nullopt;
}

// How a written row stands to its expectation: the wrong cells unscaled and,
// where that is better, as the expected row times a factor.
struct TRowMatch {
  int Wrong = 0;            // cells that miss, as judged
  int FirstWrong = -1;      // column of the first
  bool Scaled = false;      // judged as the expected row times Factor
  TSpan FactorSpan;         // the factors the written numbers allow
  mpq_class Factor;         // from the written and the expected value
  mpq_class ExpectedFirst;  // the value expected at FirstWrong
};

// The factors a written cell allows as the expected span times a number: a
// student working in decimals may multiply the rounded numbers, so against
// the exact or the rounded expectation; none where the cell or the
// expectation is zero.
std::optional<TSpan> FactorSpan(const TWorkCell& cell, const TSpan& expected,
                                const mpq_class& value, int places) {
  if (value == 0 || cell.Value == 0 || HoldsZero(expected)) return std::nullopt;
  TSpan span = Of(cell) / expected;
  if (places >= 0 && !span.Unbounded) {
    const TSpan rounded = Rounded(expected, places);
    if (!HoldsZero(rounded)) {
      const TSpan other = Of(cell) / rounded;
      span = {std::min(span.Lo, other.Lo), std::max(span.Hi, other.Hi), false};
    }
  }
  if (span.Unbounded || HoldsZero(span)) return std::nullopt;
  return span;
}

// The factor in span: a power of ten or 2 where span holds one (a decimal
// shifted, a row doubled, which rounding cannot tell from their
// neighbours), else the simplest.
std::optional<mpq_class> Preferred(const TSpan& span) {
  if (span.Lo != span.Hi) {
    for (const mpq_class& magnitude :
         {mpq_class(10), mpq_class(100), mpq_class(1000), mpq_class(2), mpq_class(1, 10),
          mpq_class(1, 100), mpq_class(1, 1000), mpq_class(1, 2)}) {
      for (const mpq_class& candidate : {magnitude, mpq_class(-magnitude)})
        if (span.Lo <= candidate && candidate <= span.Hi) return candidate;
    }
  }
  return Simplest(span);
}

// The row judged as the expected row times factor; places are the row's
// most (its numbers may have been rounded to them before the multiplying,
// a whole result included).
TRowMatch Scaled(const TWorkRow& cells, const TRowExpectation& row, const mpq_class& factor,
                 int places) {
  TRowMatch match;
  match.Scaled = true;
  match.FactorSpan = Point(factor);
  match.Factor = factor;
  for (int c = 0; c < 5; ++c)
    if (!Meets(cells[c], match.FactorSpan * row.Span[c]) &&
        (places < 0 || !Meets(cells[c], match.FactorSpan * Rounded(row.Span[c], places)))) {
      if (match.Wrong++ == 0) {
        match.FirstWrong = c;
        match.ExpectedFirst = factor * row.Value[c];
      }
    }
  return match;
}

// The most decimal places written in a block; -1 for none.
int MostPlaces(const TWorkMatrix& cells) {
  int places = -1;
  for (const TWorkRow& row : cells)
    for (const TWorkCell& cell : row)
      places = std::max(places, cell.Places);
  return places;
}

// Whether the written row is the whole row worked with a wrong multiplier of
// a named slip: added where it should subtract, or another row's multiplier.
// Such a row is read as that slip, not as a multiple of the right row (with
// a slip in one cell where the two rows it comes from are proportional in
// three of their cells, or by a factor such as -108 that the rounding of a
// small right row allows).
bool WrongMultiplierRow(const TWorkRow& cells, const TRowExpectation& row, const TState& p) {
  const int k = row.Column;
  if (!row.Eliminated || p.Value[row.Pivot][k] == 0) return false;
  // The multiplier as computed or, in decimals, rounded to a cell's places.
  const auto worked = [&](const TSpan& m) {
    for (int c = 0; c < 5; ++c) {
      if (c == k) continue;
      const TSpan& source = p.Span[row.Source][c];
      const TSpan& pivot = p.Span[row.Pivot][c];
      if (!Meets(cells[c], source - m * pivot) &&
          (cells[c].Places < 0 || !Meets(cells[c], source - Rounded(m, cells[c].Places) * pivot)))
        return false;
    }
    return true;
  };
  const TSpan m = p.Span[row.Source][k] / p.Span[row.Pivot][k];
  if (worked(-m)) return true;
  const mpq_class meant = p.Value[row.Source][k] / p.Value[row.Pivot][k];
  for (int t = k; t < 4; ++t) {
    if (t == row.Pivot || t == row.Source) continue;
    if (p.Value[t][k] / p.Value[row.Pivot][k] == meant) continue;
    if (worked(p.Span[t][k] / p.Span[row.Pivot][k])) return true;
  }
  return false;
}

// Whether a student would choose factor for a row at once: a whole number up
// to 12 or a power of ten, or the reciprocal of one, either sign.
bool Likely(const mpq_class& factor) {
  const mpz_class whole = factor.get_den() == 1        ? abs(factor.get_num())
                          : abs(factor.get_num()) == 1 ? factor.get_den()
                                                       : mpz_class(0);
  if (whole == 0) return false;
  if (whole <= 12) return true;
  mpz_class power = 10;
  while (power < whole)
    power *= 10;
  return power == whole;
}

// The row against its expectation; blockPlaces, the most places written in
// the row's block, to which a student working in decimals rounded the
// numbers before multiplying a row by a number (to whole ones, say).
TRowMatch MatchRow(const TWorkRow& cells, const TRowExpectation& row, const TState& p,
                   int blockPlaces = -1) {
  TRowMatch plain;
  for (int c = 0; c < 5; ++c)
    if (!MeetsCell(cells[c], row, p, c)) {
      if (plain.Wrong++ == 0) {
        plain.FirstWrong = c;
        plain.ExpectedFirst = row.Value[c];
      }
    }
  if (plain.Wrong == 0) return plain;
  const bool wrongMultiplier = WrongMultiplierRow(cells, row, p);
  // A row multiplied by a number: judged only where two entries at least are
  // not zero, since a row of one entry is a multiple of anything.
  int nonZero = 0;
  for (int c = 0; c < 5; ++c)
    nonZero += row.Value[c] != 0;
  if (nonZero < 2) return plain;
  // The student multiplies by a number of their choice, a simple one: the
  // simplest that every cell allows.
  int places = blockPlaces;
  for (const TWorkCell& cell : cells)
    places = std::max(places, cell.Places);
  std::array<std::optional<TSpan>, 5> spans;
  std::optional<TSpan> all;
  bool meet = true;
  for (int c = 0; c < 5; ++c) {
    spans[c] = FactorSpan(cells[c], row.Span[c], row.Value[c], places);
    if (!spans[c]) continue;
    if (!all) {
      all = spans[c];
    } else {
      all = TSpan{std::max(all->Lo, spans[c]->Lo), std::min(all->Hi, spans[c]->Hi), false};
      meet = meet && all->Lo <= all->Hi;
    }
  }
  if (all && meet) {
    const std::optional<mpq_class> factor = Preferred(*all);
    if (factor && *factor != 1 && !(wrongMultiplier && !Likely(*factor))) {
      TRowMatch match = Scaled(cells, row, *factor, places);
      if (match.Wrong == 0) return match;
    }
  }
  // Scaled with one slip, where the plain reading finds three or more: the
  // factor from the other cells, three at least agreeing on it exactly (no
  // decimal in the row, whose rounding would let a slip agree), and a whole
  // one or its reciprocal other than -1 (a sign slip in a row with zeros
  // above looks like -1, another multiplier like a fraction).
  bool exact = true;
  for (const TWorkCell& cell : cells)
    exact = exact && cell.Places < 0;
  if (nonZero < 4 || plain.Wrong < 3 || !exact || wrongMultiplier) return plain;
  for (int slip = 0; slip < 5; ++slip) {
    std::optional<TSpan> others;
    bool agree = true;
    for (int c = 0; c < 5; ++c) {
      if (c == slip || !spans[c]) continue;
      others = !others ? spans[c]
                       : TSpan{std::max(others->Lo, spans[c]->Lo),
                               std::min(others->Hi, spans[c]->Hi), false};
      agree = agree && others->Lo <= others->Hi;
    }
    if (!others || !agree) continue;
    const std::optional<mpq_class> factor = Simplest(*others);
    if (!factor || *factor == 1 || *factor == -1 ||
        (abs(factor->get_num()) != 1 && factor->get_den() != 1))
      continue;
    TRowMatch match = Scaled(cells, row, *factor, places);
    if (match.Wrong == 1) return match;
  }
  return plain;
}

// The step's expectation of each row: rows down to k copied (the pivot row
// from pivot, the row it replaces from k), the rows below with column k
// eliminated; where nothing is left to eliminate, or the pivot is zero,
// every row copied.
TRowExpectation ExpectRow(const TState& p, int k, int pivot, bool eliminated, int f) {
  TRowExpectation row;
  row.Source = f;
  row.Pivot = pivot;
  row.Column = k;
  row.Eliminated = eliminated;
  for (int c = 0; c < 5; ++c) {
    if (!row.Eliminated) {
      row.Span[c] = p.Span[f][c];
      row.Value[c] = p.Value[f][c];
    } else if (c == k) {
      row.Span[c] = Point(0);
      row.Value[c] = 0;
    } else {
      row.Span[c] = p.Span[f][c] - (p.Span[f][k] / p.Span[pivot][k]) * p.Span[pivot][c];
      row.Value[c] = p.Value[f][c] - (p.Value[f][k] / p.Value[pivot][k]) * p.Value[pivot][c];
    }
  }
  return row;
}

std::array<int, 4> Exchanged(int k, int pivot) {
  std::array<int, 4> from = {0, 1, 2, 3};
  std::swap(from[k], from[pivot]);
  return from;
}

std::array<TRowExpectation, 4> Expect(const TState& p, int k, int pivot, bool eliminate,
                                      const std::array<int, 4>& from) {
  std::array<TRowExpectation, 4> rows;
  for (int i = 0; i < 4; ++i)
    rows[i] = ExpectRow(p, k, pivot, eliminate && i > k, from[i]);
  return rows;
}

std::array<TRowExpectation, 4> Expect(const TState& p, int k, int pivot, bool eliminate) {
  return Expect(p, k, pivot, eliminate, Exchanged(k, pivot));
}

// The row of the previous matrix that each row of the block comes from: the
// pivot row at k, the rows above in place, and the rows below in the order
// that explains them best, for a student may move the pivot row up and
// shift the others down rather than exchange two; the plain exchange where
// no other order explains them better.
std::array<int, 4> RowSources(const TState& p, const TWorkMatrix& s, int k, int pivot,
                              bool eliminate) {
  const std::array<int, 4> exchanged = Exchanged(k, pivot);
  std::vector<int> sources(exchanged.begin() + k + 1, exchanged.end());
  if (sources.size() < 2) return exchanged;
  std::array<std::array<int, 4>, 4> wrong{};
  for (int i = k + 1; i < 4; ++i)
    for (int f : sources)
      wrong[i][f] = MatchRow(s[i], ExpectRow(p, k, pivot, eliminate, f), p).Wrong;
  const auto cost = [&](const std::vector<int>& order) {
    int total = 0;
    for (std::size_t j = 0; j < order.size(); ++j)
      total += wrong[k + 1 + static_cast<int>(j)][order[j]];
    return total;
  };
  std::vector<int> best = sources;
  int fewest = cost(sources);
  std::vector<int> order = sources;
  std::sort(order.begin(), order.end());
  do {
    if (const int total = cost(order); total < fewest) {
      fewest = total;
      best = order;
    }
  } while (std::next_permutation(order.begin(), order.end()));
  std::array<int, 4> from = exchanged;
  std::copy(best.begin(), best.end(), from.begin() + k + 1);
  return from;
}

// The number of exchanges that make the order from, mod 2 what the
// determinant's sign needs: 4 less the number of cycles.
int Transpositions(const std::array<int, 4>& from) {
  std::array<bool, 4> seen{};
  int cycles = 0;
  for (int i = 0; i < 4; ++i) {
    if (seen[i]) continue;
    ++cycles;
    for (int j = i; !seen[j]; j = from[j])
      seen[j] = true;
  }
  return 4 - cycles;
}

// What the checker makes of one step.
struct TStepResult {
  TStageCheck Check;
  TState Next;
  TSpan Scale = Point(1);  // the product of the factors of the rows scaled
  mpq_class ScaleValue = 1;
  int WrongCells = 0;      // cells that miss (a zero pivot counts as one)
  int Transpositions = 0;  // the exchanges of rows the block makes
};

void NameSlip(TCellError& error, const TWorkMatrix& block, const TState& p, int k, int r,
              const std::array<int, 4>& from, const TSpan& expected) {
  const int i = error.Row - 1;
  const int c = error.Column - 1;
  if (i <= k) {
    error.Slip = TSlip::slPivotRowNotCarried;
    return;
  }
  const TWorkCell& cell = block[i][c];
  const int s = from[i];
  if (p.Value[r][k] == 0) return;  // nothing was eliminated: no slip of a step to name
  const TSpan m = p.Span[s][k] / p.Span[r][k];
  const mpq_class meantM = p.Value[s][k] / p.Value[r][k];
  if (c == 4 && Meets(cell, p.Span[s][4]) && meantM * p.Value[r][4] != 0) {
    error.Slip = TSlip::slRightSideForgotten;
    return;
  }
  // Added where it should subtract (in the pivot column too, where that
  // doubles the entry).
  if (Meets(cell, p.Span[s][c] + m * p.Span[r][c])) {
    error.Slip = TSlip::slSign;
    return;
  }
  // Another row's multiplier or the sign of the result lost: where both
  // explain the cell (12,000 for -11,999 from another multiplier), the other
  // multiplier where it explains the whole row, else the sign.
  const auto other = [&](bool wholeRow) {
    for (int t = k; t < 4; ++t) {
      if (t == r || t == s) continue;
      const mpq_class otherM = p.Value[t][k] / p.Value[r][k];
      if (otherM == meantM) continue;
      const TSpan om = p.Span[t][k] / p.Span[r][k];
      bool explains = Meets(cell, p.Span[s][c] - om * p.Span[r][c]);
      for (int j = 0; j < 5 && wholeRow && explains; ++j)
        explains = j == k || Meets(block[i][j], p.Span[s][j] - om * p.Span[r][j]);
      if (explains) {
        error.Slip = TSlip::slOtherMultiplier;
        // The row as the student sees it: where that source row stands now.
        for (int at = 0; at < 4; ++at)
          if (from[at] == t) error.OtherRow = at + 1;
        return true;
      }
    }
    return false;
  };
  if (other(true)) return;
  if (error.Expected != 0 && !HoldsZero(expected) && Meets(cell, -expected)) {
    error.Slip = TSlip::slSign;
    return;
  }
  other(false);
}

// Which row of the previous matrix the student took as the pivot row: the
// one that row k of the block matches best (scaled or not), the row in place
// first.
int FindPivotRow(const TState& p, const TWorkMatrix& s, int k) {
  int pivot = k, fewest = 6;
  for (int r = k; r < 4; ++r) {
    TRowExpectation row;
    for (int c = 0; c < 5; ++c) {
      row.Span[c] = p.Span[r][c];
      row.Value[c] = p.Value[r][c];
    }
    const int wrong = MatchRow(s[k], row, p).Wrong;
    if (wrong < fewest) {
      fewest = wrong;
      pivot = r;
    }
  }
  return pivot;
}

TStepResult CheckStep(const TState& p, const TWorkMatrixBlock& block, int k,
                      const TDecimalSeparator& separator) {
  TStepResult result;
  TStageCheck& check = result.Check;
  check.Column = k + 1;
  check.Line = block.Line;
  const TWorkMatrix& s = block.Cells;
  check.RuleRow = RuleRow(p, k) + 1;

  const int pivot = FindPivotRow(p, s, k);
  check.PivotRow = pivot + 1;
  check.ExchangedWith = pivot != k ? pivot + 1 : 0;

  // A zero pivot is a slip only where something below it is left to
  // eliminate; a column that is zero from the diagonal down (a singular
  // matrix) has nothing to do, and the program's note says that it stops.
  const bool workLeft = !EmptyColumn(p, k);
  const bool zeroPivot = workLeft && p.Value[pivot][k] == 0;
  // Another order of the rows below only where the step eliminates
  // something: else it is an exchange of the next step's.
  bool eliminates = false;
  for (int i = k; i < 4; ++i)
    eliminates = eliminates || (i != pivot && p.Value[i][k] != 0);
  const std::array<int, 4> from =
      workLeft && !zeroPivot && eliminates ? RowSources(p, s, k, pivot, true) : Exchanged(k, pivot);
  check.RowsReordered = from != Exchanged(k, pivot);
  result.Transpositions = Transpositions(from);
  const std::array<TRowExpectation, 4> rows = Expect(p, k, pivot, workLeft && !zeroPivot, from);

  if (zeroPivot) {
    check.Correct = false;
    TCellError error;
    error.Row = pivot + 1;
    error.Column = k + 1;
    error.Written = s[k][k].Text;
    error.Expected = 0;
    error.ExpectedText = ExactText(0, separator);
    error.Slip = TSlip::slZeroPivot;
    check.Error = error;
    result.WrongCells = 1;
  }
  result.Next = Written(s);
  for (int i = 0; i < 4; ++i) {
    const TRowMatch match = MatchRow(s[i], rows[i], p, MostPlaces(s));
    if (match.Scaled) {
      check.Scaled.push_back({i + 1, match.Factor, ExactText(match.Factor, separator)});
      result.Scale = result.Scale * match.FactorSpan;
      result.ScaleValue *= match.Factor;
    }
    result.WrongCells += match.Wrong;
    if (match.Wrong > 0 && check.Correct) {
      check.Correct = false;
      const int c = match.FirstWrong;
      check.Error = CellError(i, c, s[i][c], match.ExpectedFirst, separator);
      if (!match.Scaled) NameSlip(*check.Error, s, p, k, pivot, from, rows[i].Span[c]);
    }
  }
  return result;
}

// The step done from p as expected, for a step the student skipped: the
// pivot from pivot, the spans and values of the result.
// A student working in decimals (places >= 0) rounded the step's numbers
// in the head as on paper: each span widened to the values that round as
// its ends do.
TState Virtual(const TState& p, int k, int pivot, int places) {
  const std::array<TRowExpectation, 4> rows =
      Expect(p, k, pivot, !EmptyColumn(p, k) && p.Value[pivot][k] != 0);
  TState next;
  for (int i = 0; i < 4; ++i) {
    next.Span[i] = rows[i].Span;
    next.Value[i] = rows[i].Value;
    if (places < 0) continue;
    for (TSpan& span : next.Span[i]) {
      if (span.Unbounded) continue;
      const TSpan rounded = Rounded(span, places);
      mpz_class unit;
      mpz_ui_pow_ui(unit.get_mpz_t(), 10, static_cast<unsigned long>(places));
      const mpq_class width(1, 2 * unit);
      const mpq_class lo = rounded.Lo - width, hi = rounded.Hi + width;
      span = {std::min(span.Lo, lo), std::max(span.Hi, hi), false};
    }
  }
  return next;
}

// The first row from k with a non-zero entry in column k; k when none has.
int FirstNonZero(const TState& p, int k) {
  for (int q = k; q < 4; ++q)
    if (p.Value[q][k] != 0) return q;
  return k;
}

// Whether a step from p changes nothing: no exchange needed, nothing to
// eliminate below the diagonal.
bool NothingToDo(const TState& p, int k) {
  for (int i = k + 1; i < 4; ++i)
    if (p.Value[i][k] != 0) return false;
  return p.Value[k][k] != 0 || EmptyColumn(p, k);
}

// A block that exchanges row k with a row below it, or multiplies rows by
// numbers, or both, and eliminates nothing: its check, with the state and the
// factors following it; none when block is no such block.
std::optional<TStepResult> Preparation(const TState& p, const TWorkMatrixBlock& block, int k,
                                       const TDecimalSeparator& separator) {
  for (int r = k; r < 4; ++r) {
    TStepResult result;
    TStageCheck& check = result.Check;
    std::array<int, 4> from = {0, 1, 2, 3};
    std::swap(from[k], from[r]);
    bool all = true, changed = r != k;
    for (int i = 0; i < 4 && all; ++i) {
      TRowExpectation row;
      for (int c = 0; c < 5; ++c) {
        row.Span[c] = p.Span[from[i]][c];
        row.Value[c] = p.Value[from[i]][c];
      }
      const TRowMatch match = MatchRow(block.Cells[i], row, p);
      all = match.Wrong == 0;
      if (match.Scaled) {
        changed = true;
        check.Scaled.push_back({i + 1, match.Factor, ExactText(match.Factor, separator)});
        result.Scale = result.Scale * match.FactorSpan;
        result.ScaleValue *= match.Factor;
      }
    }
    if (!all || !changed) continue;
    check.ExchangeOnly = true;
    check.Column = k + 1;
    check.Line = block.Line;
    check.PivotRow = r + 1;
    check.ExchangedWith = r != k ? r + 1 : 0;
    result.Transpositions = r != k ? 1 : 0;
    check.RuleRow = RuleRow(p, k) + 1;
    result.Next = Written(block.Cells);
    return result;
  }
  return std::nullopt;
}

// Whether block repeats state's matrix.
bool Repeats(const TWorkMatrix& block, const TState& state) {
  for (int i = 0; i < 4; ++i)
    for (int c = 0; c < 5; ++c)
      if (!Meets(block[i][c], state.Span[i][c])) return false;
  return true;
}

// ---------------------------------------------------------------- exact algebra

TValueCheck CheckValue(const TWorkCell& written, const TSpan& expected, const mpq_class& meant,
                       const TDecimalSeparator& separator) {
  TValueCheck check;
  if (!Meets(written, expected)) {
    check.Correct = false;
    check.Error = CellError(0, 0, written, meant, separator);
    check.Error->Column = 0;
  }
  return check;
}

TValueCheck NoReference(std::string problem) {
  TValueCheck check;
  check.Correct = false;
  check.Problem = std::move(problem);
  return check;
}

}  // namespace

// ---------------------------------------------------------------- public

namespace {

// The lines of text that are not comments, numbered from 1, each as a line
// of cells; the first comment names the student and the exercise in work.
std::vector<std::vector<TLine>> ReadBlocks(std::string_view text, const std::string& name,
                                           TWork& work) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);  // a byte-order mark
  std::vector<std::pair<long, std::string>> lines;
  long number = 0;
  bool named = false;
  for (std::size_t from = 0; from <= text.size();) {
    std::size_t end = text.find('\n', from);
    if (end == std::string_view::npos) end = text.size();
    std::string line(text.substr(from, end - from));
    ++number;
    from = end + 1;
    if (end == text.size() && line.empty()) break;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (const auto bad = FindInvalidUtf8(line))
      throw TInputError(name, number, "neplatné UTF-8 ve sloupci " + std::to_string(*bad + 1));
    if (!line.empty() && line[0] == '#') {
      if (!named) TakeComment(line, work);
      named = true;
      continue;
    }
    lines.emplace_back(number, std::move(line));
  }
  const char delimiter = FindDelimiter(lines);
  // Blocks of consecutive lines that are not empty.
  std::vector<std::vector<TLine>> blocks;
  bool open = false;
  for (auto& [line, content] : lines) {
    if (content.find_first_not_of(" \t;,") == std::string::npos) {
      open = false;
      continue;
    }
    if (!open) blocks.emplace_back();
    open = true;
    blocks.back().push_back({line, SplitCells(content, delimiter, name, line)});
  }
  return blocks;
}

// "1 buňku", "3 buňky", "5 buněk".
std::string CellCount(std::size_t count) {
  return std::to_string(count) + (count == 1 ? " buňku" : count <= 4 ? " buňky" : " buněk");
}

// Whether block is a matrix (a line of five cells, or four lines), its shape
// checked: the line with cells that spaces were meant to separate, or with a
// cell too few or too many, is named.
bool IsMatrix(const std::vector<TLine>& block, const std::string& name) {
  for (const TLine& row : block)
    if (row.Cells.size() == 1 && SpacesBetween(WithAsciiMinus(row.Cells[0])))
      throw TInputError(
          name, row.Number,
          "řádek má jen jednu buňku „" + row.Cells[0] + "“" + std::string(kSpacesHint));
  bool matrix = block.size() == 4;
  for (const TLine& row : block)
    matrix = matrix || row.Cells.size() == 5;
  if (!matrix) return false;
  for (const TLine& row : block)
    if (row.Cells.size() != 5)
      throw TInputError(name, row.Number,
                        "řádek matice má " + CellCount(row.Cells.size()) +
                            ", má jich mít 5 (čtyři koeficienty a pravou stranu)");
  if (block.size() != 4)
    throw TInputError(name, block.front().Number,
                      "matice má 4 řádky, tento blok má " + std::to_string(block.size()) +
                          " (bloky oddělujte prázdným řádkem)");
  return true;
}

}  // namespace

TWork ReadWork(std::string_view text, std::string name, const TDecimalSeparator& separator) {
  TWork work;
  work.Name = name;
  if (text.size() > kLargestWork)
    throw TInputError(name, 0, "soubor je větší než " + std::to_string(kLargestWork) + " bajtů");
  const std::vector<std::vector<TLine>> blocks = ReadBlocks(text, name, work);
  if (blocks.empty()) throw TInputError(name, 0, "v souboru není žádná práce (žádný blok buněk)");

  enum TExpecting { exMatrices, exSolution, exDeterminant, exDone } expecting = exMatrices;
  for (const auto& block : blocks) {
    const long first = block.front().Number;
    const std::size_t width = block.front().Cells.size();
    const auto cell = [&](const TLine& row, std::size_t c) {
      return ReadCell(row.Cells[c], separator, name, row.Number, c);
    };
    if (IsMatrix(block, name)) {
      if (expecting != exMatrices)
        throw TInputError(name, first, "matice za řešením nebo determinantem");
      if (work.Matrices.size() == kLargestMatrices)
        throw TInputError(name, first, "víc matic, než má soustava a její kroky");
      TWorkMatrixBlock m;
      m.Line = first;
      for (std::size_t i = 0; i < 4; ++i)
        for (std::size_t c = 0; c < 5; ++c)
          m.Cells[i][c] = cell(block[i], c);
      work.Matrices.push_back(std::move(m));
    } else if (block.size() == 1 && width == 4) {
      if (expecting > exSolution || work.Matrices.empty())
        throw TInputError(name, first, "řešení patří za matice");
      work.Solution.emplace();
      for (std::size_t c = 0; c < 4; ++c)
        (*work.Solution)[c] = cell(block[0], c);
      work.SolutionLine = first;
      expecting = exDeterminant;
    } else if (block.size() == 1 && width == 1) {
      if (expecting == exDone || work.Matrices.empty())
        throw TInputError(name, first, "determinant patří na konec, za matice a řešení");
      work.Determinant = cell(block[0], 0);
      work.DeterminantLine = first;
      expecting = exDone;
    } else {
      throw TInputError(name, first,
                        "blok o " + std::to_string(block.size()) +
                            (block.size() == 1 ? " řádku" : " řádcích") + " po " +
                            std::to_string(width) + (width == 1 ? " buňce" : " buňkách") +
                            "; blok je matice (4 řádky po 5 buňkách), řešení (1 řádek po 4 "
                            "buňkách) nebo determinant (1 buňka)");
    }
  }
  if (work.Matrices.empty())
    throw TInputError(name, 0, "chybí matice: na začátku má být zadaná soustava");
  return work;
}

bool TWorkReport::Complete() const noexcept {
  for (const TStageCheck& stage : Stages)
    if (stage.Missing) return false;
  return !SolutionMissing && !DeterminantMissing;
}

bool TWorkReport::AllCorrect() const noexcept {
  if (!Complete()) return false;
  for (const TStageCheck& stage : Stages)
    if (!stage.Correct) return false;
  for (const auto* check :
       {&SolutionByTriangle, &SolutionBySystem, &DeterminantByTriangle, &DeterminantBySystem})
    if (*check && !(*check)->Correct) return false;
  return true;
}

namespace {

// What the stages leave for the solution and the determinant.
struct TStagesEnd {
  TState State;            // what the student's last matrix means
  int Exchanges = 0;       // row exchanges made
  TSpan Scale = Point(1);  // the product of the factors of the rows scaled
  mpq_class ScaleValue = 1;
  bool StepsComplete = false;  // the three steps (or the steps to a stop) done or omitted
};

// A missing step, or one omitted that had nothing to do.
TStageCheck Unwritten(const TState& p, int k, long line) {
  TStageCheck stage;
  stage.Column = k + 1;
  stage.Line = line;
  stage.RuleRow = RuleRow(p, k) + 1;
  stage.PivotRow = stage.RuleRow;
  if (NothingToDo(p, k)) {
    stage.Omitted = true;
  } else {
    stage.Missing = true;
    stage.Correct = false;
  }
  return stage;
}

// The block as step k + skipped from state, the steps k .. k + skipped - 1
// done as expected before it (each with any valid pivot for the first,
// the rule's for the others); the result when it is right.
std::optional<std::pair<std::vector<TStageCheck>, TStepResult>> Skipping(
    const TState& state, const TWorkMatrixBlock& block, const TWorkMatrixBlock* next, int k,
    int skipped, const TDecimalSeparator& separator) {
  for (int pivot = k; pivot < 4; ++pivot) {
    if (EmptyColumn(state, k) ? pivot != k : state.Value[pivot][k] == 0) continue;
    std::vector<TStageCheck> unwritten;
    TState v = state;
    for (int j = k; j < k + skipped; ++j) {
      unwritten.push_back(Unwritten(v, j, block.Line));
      v = Virtual(v, j, j == k ? pivot : FirstNonZero(v, j), MostPlaces(block.Cells));
    }
    // The later step, or an exchange or a scaling of its own before it.
    if (std::optional<TStepResult> preparation = Preparation(v, block, k + skipped, separator))
      if (!NothingToDo(preparation->Next, k + skipped) ||
          (next != nullptr && Repeats(next->Cells, preparation->Next)))
        return std::pair{std::move(unwritten), std::move(*preparation)};
    // Right as the later step, a row taken as scaled only by a whole number
    // or its reciprocal (a slip in a row of two entries is a multiple of the
    // right row by some fraction).
    TStepResult step = CheckStep(v, block, k + skipped, separator);
    bool whole = true;
    for (const TScaledRow& row : step.Check.Scaled)
      whole = whole && (abs(row.Factor.get_num()) == 1 || row.Factor.get_den() == 1);
    if (step.Check.Correct && whole) return std::pair{std::move(unwritten), std::move(step)};
  }
  return std::nullopt;
}

// Each matrix of the work against the one before it, into report.Stages,
// with the steps that are missing.
TStagesEnd CheckStages(const TWork& work, const TDecimalSeparator& separator, TWorkReport& report) {
  TStagesEnd end;
  TState& state = end.State;
  state = Written(work.Matrices[0].Cells);
  int k = 0;
  std::size_t b = 1;
  const auto apply = [&](const TStepResult& step) {
    end.Exchanges += step.Transpositions;
    end.Scale = end.Scale * step.Scale;
    end.ScaleValue *= step.ScaleValue;
    report.Stages.push_back(step.Check);
    report.Stages.back().Block = b;
    state = step.Next;
  };
  for (; b < work.Matrices.size(); ++b) {
    const TWorkMatrixBlock& block = work.Matrices[b];
    if (k == 3) {
      TStageCheck extra;
      extra.Block = b;
      extra.Line = block.Line;
      extra.Column = 4;
      extra.Unchanged = Repeats(block.Cells, state);
      extra.Correct = extra.Unchanged;
      report.Stages.push_back(extra);
      state = Written(block.Cells);  // what the solution is then worked from
      continue;
    }
    // An exchange (or a scaling) of its own: where elimination is still to
    // do after it, or where the next block is the step itself (the same
    // matrix written again, or one that is nearer to that than to the next
    // step; after the third column there is no next step).
    if (std::optional<TStepResult> preparation = Preparation(state, block, k, separator)) {
      const TState& after = preparation->Next;
      bool own = !NothingToDo(after, k);
      if (!own && b + 1 < work.Matrices.size() && preparation->Check.ExchangedWith == 0) {
        own = Repeats(work.Matrices[b + 1].Cells, after);  // a scaling is a step of its own
      } else if (!own && b + 1 < work.Matrices.size()) {
        const TWorkMatrixBlock& next = work.Matrices[b + 1];
        // The next block as this step, or as a later one where the steps
        // between have nothing to do either (and may be left out).
        int later = 6;
        for (int j = k + 1; j < 3 && NothingToDo(after, j - 1); ++j)
          later = std::min(later, CheckStep(after, next, j, separator).WrongCells);
        own = k == 2 || Repeats(next.Cells, after) ||
              CheckStep(after, next, k, separator).WrongCells <= later;
      }
      if (own) {
        apply(*preparation);
        continue;
      }
    }
    // A column empty on and below the diagonal: the matrix is singular, and
    // the elimination may end here (as the program's stops).
    if (report.StopColumn == 0 && EmptyColumn(state, k)) report.StopColumn = k + 1;
    TStepResult step = CheckStep(state, block, k, separator);
    if (!step.Check.Correct && step.Check.Error && step.Check.Error->Slip != TSlip::slZeroPivot) {
      // A block that is right as a later step: the steps between skipped.
      bool skipped = false;
      for (int count = 1; k + count < 3 && !skipped; ++count) {
        const TWorkMatrixBlock* next =
            b + 1 < work.Matrices.size() ? &work.Matrices[b + 1] : nullptr;
        if (auto later = Skipping(state, block, next, k, count, separator)) {
          for (TStageCheck& stage : later->first)
            report.Stages.push_back(std::move(stage));
          apply(later->second);
          k += later->second.Check.ExchangeOnly ? count : count + 1;
          skipped = true;
        }
      }
      if (skipped) continue;
    }
    // A step that had nothing to do left out, and the block the next step
    // with a slip in it: read as the step it is nearer to.
    if (!step.Check.Correct && k < 2 && NothingToDo(state, k)) {
      std::optional<TStepResult> nearer;
      int at = k;
      for (int j = k + 1; j < 3 && NothingToDo(state, j - 1); ++j) {
        TStepResult later = CheckStep(state, block, j, separator);
        if (later.WrongCells < (nearer ? nearer->WrongCells : step.WrongCells)) {
          nearer = std::move(later);
          at = j;
        }
      }
      if (nearer) {
        for (int j = k; j < at; ++j)
          report.Stages.push_back(Unwritten(state, j, block.Line));
        apply(*nearer);
        k = at + 1;
        continue;
      }
    }
    apply(step);
    ++k;
  }
  // The steps not written after the last block: missing, unless the
  // elimination ends at a column that is empty on and below the diagonal
  // (where the program stops too) or the step has nothing to do.
  const long after = work.Matrices.back().Line;
  TState v = state;
  for (; k < 3 && report.StopColumn == 0; ++k) {
    if (EmptyColumn(v, k)) {
      report.StopColumn = k + 1;
      break;
    }
    report.Stages.push_back(Unwritten(v, k, after));
    v = Virtual(v, k, FirstNonZero(v, k), -1);
  }
  end.StepsComplete = true;
  for (const TStageCheck& stage : report.Stages)
    end.StepsComplete = end.StepsComplete && !stage.Missing;
  if (!end.StepsComplete) state = v;
  return end;
}

// The written solution unknown by unknown in the order of the back
// substitution (x4 first), each from the student's own last matrix and the
// unknowns the student wrote before it; the first that misses is named.
void CheckSolution(const TWork& work, const TState& state, const TExactAnalysis& exact,
                   const TDecimalSeparator& separator, TWorkReport& report) {
  // By the student's own numbers, a whole number among decimals stands for
  // the value to the places of the last matrix: x4 = 2 where 18,51/9,24 is
  // 2,0032, as 2,00 would.
  std::array<TWorkCell, 4> x = *work.Solution;
  const int places = MostPlaces(work.Matrices.back().Cells);
  for (TWorkCell& cell : x)
    if (places >= 0 && cell.Places < 0 && cell.Text.find('/') == std::string::npos) {
      mpz_class unit;
      mpz_ui_pow_ui(unit.get_mpz_t(), 10, static_cast<unsigned long>(places));
      cell.HalfWidth = mpq_class(1, 2 * unit);
      cell.HalfWidth.canonicalize();
    }
  if (report.RegularDiagonal) {
    TValueCheck check;
    for (int i = 3; i >= 0 && check.Correct; --i) {
      TSpan sum = state.Span[i][4];
      mpq_class value = state.Value[i][4];
      for (int c = i + 1; c < 4; ++c) {
        sum = sum - state.Span[i][c] * Of(x[c]);
        value -= state.Value[i][c] * x[c].Value;
      }
      const TSpan expected = sum / state.Span[i][i];
      value /= state.Value[i][i];
      if (!Meets(x[i], expected)) {
        check.Correct = false;
        check.Error = CellError(i, 0, x[i], value, separator);
        check.Error->Column = 0;
      }
    }
    report.SolutionByTriangle = check;
  } else {
    report.SolutionByTriangle = NoReference("vaše poslední matice má na diagonále nulu");
  }
  if (exact.Solution) {
    const std::array<TWorkCell, 4>& written = *work.Solution;
    TValueCheck check;
    for (int i = 3; i >= 0 && check.Correct; --i)
      if (!Meets(written[i], Point((*exact.Solution)[i]))) {
        check.Correct = false;
        check.Error = CellError(i, 0, written[i], (*exact.Solution)[i], separator);
        check.Error->Column = 0;
      }
    report.SolutionBySystem = check;
  } else {
    report.SolutionBySystem = NoReference("zadaná soustava nemá jediné řešení (hodnost matice " +
                                          std::to_string(exact.Rank) + ")");
  }
}

// The written determinant against the product of the student's diagonal,
// signed by the exchanges and divided by the factors of the scaled rows, and
// against the system's exact determinant.
void CheckDeterminant(const TWork& work, const TStagesEnd& end, const TExactAnalysis& exact,
                      const TDecimalSeparator& separator, TWorkReport& report) {
  const int sign = end.Exchanges % 2 == 0 ? 1 : -1;
  TSpan product = Point(sign);
  mpq_class meant = sign;
  for (int i = 0; i < 4; ++i) {
    product = product * end.State.Span[i][i];
    meant *= end.State.Value[i][i];
  }
  product = product / end.Scale;
  meant /= end.ScaleValue;
  report.DeterminantByTriangle = CheckValue(*work.Determinant, product, meant, separator);
  report.DeterminantBySystem =
      CheckValue(*work.Determinant, Point(exact.Determinant), exact.Determinant, separator);
}

// A student who carried rounded values on, every step right and the result
// right by the last matrix, misses the exact values by rounding alone: said
// as a note, not counted as a mistake.
void ForgiveRoundingAlone(TWorkReport& report) {
  bool stepsRight = true;  // a step not written is reported as missing, not here
  for (const TStageCheck& stage : report.Stages)
    stepsRight = stepsRight && (stage.Correct || stage.Missing);
  for (auto [byTriangle, bySystem] :
       {std::pair{&report.SolutionByTriangle, &report.SolutionBySystem},
        std::pair{&report.DeterminantByTriangle, &report.DeterminantBySystem}}) {
    if (stepsRight && *byTriangle && (*byTriangle)->Correct && !(*bySystem)->Correct &&
        (*bySystem)->Problem.empty()) {
      (*bySystem)->Correct = true;
      (*bySystem)->RoundingOnly = true;
    }
  }
}

// The first slip of a stage for the class table: where it is and its kind
// ("ř. 3, sl. 2: znaménková chyba"), or what was written and expected;
// unknown the unknown's name for the solution, empty for the determinant.
std::string ShortSlip(const TCellError& error, const std::string& where) {
  std::string text = where;
  if (error.Slip != TSlip::slNone) {
    text += (text.empty() ? "" : ": ") + SlipText(error.Slip);
  } else {
    text += (text.empty() ? "" : ": ") + std::string("napsáno „") + error.Written +
            "“, očekáváno " +
            (error.ExpectedRounded.empty() ? error.ExpectedText : error.ExpectedRounded);
  }
  return text;
}

// The points of each stage: a step scores when every block of its column is
// right; the solution and the determinant when they are right by the
// student's own last matrix or by the system; what is not required (after
// a stop, a determinant not asked for) scores as right.
void Score(const TPointsScheme& scheme, TWorkReport& report) {
  for (int k = 0; k < 3; ++k) {
    TStageScore& score = report.Scores[k];
    score.Max = scheme.Steps[k];
    bool seen = false, right = true;
    for (const TStageCheck& stage : report.Stages) {
      if (stage.Column != k + 1) continue;
      seen = true;
      if (stage.Missing) {
        score.Missing = true;
        right = false;
        if (score.FirstSlip.empty()) score.FirstSlip = "chybí";
      } else if (!stage.Correct) {
        right = false;
        if (score.FirstSlip.empty())
          score.FirstSlip =
              stage.Error
                  ? ShortSlip(*stage.Error, "ř. " + std::to_string(stage.Error->Row) + ", sl. " +
                                                std::to_string(stage.Error->Column))
                  : "chyba";
      }
    }
    // A column after the stop is not required.
    score.Points = (seen || report.StopColumn != 0) && right ? score.Max : 0;
  }
  // An extra block that changes the matrix costs the third step.
  for (const TStageCheck& stage : report.Stages)
    if (stage.Column == 4 && !stage.Correct) {
      report.Scores[2].Points = 0;
      if (report.Scores[2].FirstSlip.empty()) report.Scores[2].FirstSlip = "matice navíc";
    }
  const auto value = [](TStageScore& score, long max, bool missing,
                        const std::optional<TValueCheck>& byTriangle,
                        const std::optional<TValueCheck>& bySystem, bool solution) {
    score.Max = max;
    score.Missing = missing;
    if (missing) {
      score.FirstSlip = "chybí";
      return;
    }
    if (!byTriangle) {
      score.Points = max;  // not written, not required
      return;
    }
    const bool right = byTriangle->Correct || bySystem->Correct;
    score.Points = right ? max : 0;
    if (right) return;
    const TValueCheck& check = byTriangle->Error ? *byTriangle : *bySystem;
    if (check.Error) {
      score.FirstSlip = ShortSlip(
          *check.Error, solution ? "x" + std::to_string(check.Error->Row) : std::string());
    } else {
      score.FirstSlip = "nelze ověřit";
    }
  };
  value(report.Scores[3], scheme.Solution, report.SolutionMissing, report.SolutionByTriangle,
        report.SolutionBySystem, true);
  value(report.Scores[4], scheme.Determinant, report.DeterminantMissing,
        report.DeterminantByTriangle, report.DeterminantBySystem, false);
  report.Points = report.MaxPoints = 0;
  for (const TStageScore& score : report.Scores) {
    report.Points += score.Points;
    report.MaxPoints += score.Max;
  }
}

}  // namespace

TWorkReport CheckWork(const TWork& work, const TDecimalSeparator& separator,
                      const TPointsScheme& scheme) {
  TWorkReport report;
  report.Name = work.Name;
  report.Student = work.Student;
  report.Exercise = work.Exercise;
  report.Separator = separator;
  report.SystemLine = work.Matrices[0].Line;
  report.SolutionLine = work.SolutionLine;
  report.DeterminantLine = work.DeterminantLine;
  const TStagesEnd end = CheckStages(work, separator, report);
  const TState& state = end.State;

  // The system as given, exactly.
  TExactSystem given;
  for (int i = 0; i < 4; ++i) {
    for (int c = 0; c < 4; ++c)
      given.Matrix[i][c] = work.Matrices[0].Cells[i][c].Value;
    given.RightSide[i] = work.Matrices[0].Cells[i][4].Value;
  }
  const TExactAnalysis exact = AnalyseExactly(given);
  report.SystemRank = exact.Rank;

  // The student's last matrix as the program's back substitution and
  // determinant read it: the diagonal and the entries above it.
  report.RegularDiagonal = true;
  for (int i = 0; i < 4; ++i)
    if (state.Value[i][i] == 0) report.RegularDiagonal = false;
  if (work.Solution) CheckSolution(work, state, exact, separator, report);
  if (work.Determinant) CheckDeterminant(work, end, exact, separator, report);
  ForgiveRoundingAlone(report);
  // The solution is required unless the elimination ended at a stop or the
  // triangle it reached has a zero on its diagonal (no unique solution); the
  // determinant where the sheet asks for it (it scores points).
  report.SolutionMissing = !work.Solution && report.StopColumn == 0 && report.RegularDiagonal &&
                           (end.StepsComplete || exact.Regular());
  report.DeterminantMissing = !work.Determinant && scheme.Determinant > 0;
  Score(scheme, report);
  return report;
}

std::string PlacesText(const mpq_class& value, int places, const TDecimalSeparator& separator) {
  mpz_class unit;
  mpz_ui_pow_ui(unit.get_mpz_t(), 10, static_cast<unsigned long>(places));
  const mpq_class scaled = abs(value) * unit + mpq_class(1, 2);
  mpz_class rounded;
  mpz_fdiv_q(rounded.get_mpz_t(), scaled.get_num_mpz_t(), scaled.get_den_mpz_t());
  std::string digits = rounded.get_str(10);
  if (static_cast<int>(digits.size()) <= places)
    digits.insert(0, static_cast<std::size_t>(places) + 1 - digits.size(), '0');
  std::string text = value < 0 && rounded != 0 ? "-" : "";
  text += digits.substr(0, digits.size() - static_cast<std::size_t>(places));
  if (places > 0) {
    text += separator.Utf8();
    text += digits.substr(digits.size() - static_cast<std::size_t>(places));
  }
  return text;
}

namespace {

struct TSlipNames {
  TSlip Slip;
  std::string_view Name;  // in JSON
  std::string_view Text;  // in the Czech reports
};

constexpr TSlipNames kSlips[] = {
    {TSlip::slNone, "", ""},
    {TSlip::slSign, "sign", "znaménková chyba"},
    {TSlip::slOtherMultiplier, "other-multiplier", "násobitel jiného řádku"},
    {TSlip::slRightSideForgotten, "right-side-forgotten", "zapomenutá pravá strana"},
    {TSlip::slPivotRowNotCarried, "pivot-row-not-carried",
     "pivotní řádek (nebo řádek nad ním) není opsán beze změny"},
    {TSlip::slZeroPivot, "zero-pivot", "nulový pivot"},
};

static_assert(
    [] {
      for (std::size_t i = 0; i < std::size(kSlips); ++i)
        if (static_cast<std::size_t>(kSlips[i].Slip) != i) return false;
      return true;
    }(),
    "kSlips is in the order of TSlip");

const TSlipNames& Names(TSlip slip) {
  return kSlips[static_cast<std::size_t>(slip)];
}

}  // namespace

std::string SlipText(TSlip slip) {
  return std::string(Names(slip).Text);
}

std::string_view SlipName(TSlip slip) noexcept {
  return Names(slip).Name;
}

}  // namespace gauss::batch
