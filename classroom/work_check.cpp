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
constexpr std::size_t kLargestMatrices = 7;    // the system, three steps, three lone exchanges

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
  if (quoted) throw TInputError(name, number, "a quoted cell is not closed");
  return cells;
}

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
  const auto fail = [&](const std::string& why) -> TInputError {
    return TInputError(name, line, "cell " + std::to_string(column + 1) + " '" + text + "' " + why);
  };
  const std::size_t slash = text.find('/');
  if (slash != std::string::npos) {
    const auto numerator = ReadExactNumber(std::string_view(text).substr(0, slash), separator);
    const auto denominator = ReadExactNumber(std::string_view(text).substr(slash + 1), separator);
    if (!numerator || !denominator) throw fail("is not a number or a fraction p/q");
    if (*denominator == 0) throw fail("divides by zero");
    cell.Value = *numerator / *denominator;
    return cell;
  }
  const auto value = ReadExactNumber(text, separator);
  if (!value) throw fail("is not a number or a fraction p/q");
  cell.Value = *value;
  cell.Places = DecimalPlaces(text, separator);
  if (cell.Places >= 0) {
    mpz_class unit;
    mpz_ui_pow_ui(unit.get_mpz_t(), 10, static_cast<unsigned long>(cell.Places));
    cell.HalfWidth = mpq_class(1, 2 * unit);
    cell.HalfWidth.canonicalize();
  }
  return cell;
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

TSpan operator/(const TSpan& a, const TSpan& b) {
  if (a.Unbounded || b.Unbounded || (b.Lo <= 0 && b.Hi >= 0)) return {0, 0, true};
  return a * TSpan{1 / b.Hi, 1 / b.Lo, false};
}

bool Meets(const TWorkCell& cell, const TSpan& span) {
  if (span.Unbounded) return true;
  return cell.Value - cell.HalfWidth <= span.Hi && span.Lo <= cell.Value + cell.HalfWidth;
}

// A matrix as the checker carries it on: the spans of the cells as written,
// and the value each stands for (the exact expected value of a right cell,
// the written one of a wrong cell).
struct TState {
  std::array<std::array<TSpan, 5>, 4> Span;
  std::array<std::array<mpq_class, 5>, 4> Meant;
};

TState Written(const TWorkMatrix& cells) {
  TState state;
  for (int i = 0; i < 4; ++i)
    for (int c = 0; c < 5; ++c) {
      state.Span[i][c] = Of(cells[i][c]);
      state.Meant[i][c] = cells[i][c].Value;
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

// The first row from k whose written entry in column k is usable by the
// program's rule; -1 when none is.
int RuleRow(const TWorkMatrix& previous, int k) {
  const mpq_class threshold(PivotThreshold);
  for (int q = k; q < 4; ++q)
    if (abs(previous[q][k].Value) >= threshold) return q;
  return -1;
}

// Whether block is previous with rows k and r exchanged and nothing else.
bool IsLoneExchange(const TWorkMatrix& block, const TState& previous, int k, int r) {
  for (int i = 0; i < 4; ++i) {
    const int from = i == k ? r : (i == r ? k : i);
    for (int c = 0; c < 5; ++c)
      if (!Meets(block[i][c], previous.Span[from][c])) return false;
  }
  return true;
}

// What the checker makes of one step.
struct TStepResult {
  TStageCheck Check;
  TState Next;
};

void NameSlip(TCellError& error, const TWorkMatrix& block, const TState& p, int k, int r,
              const std::array<int, 4>& from) {
  const int i = error.Row - 1;
  const int c = error.Column - 1;
  if (i <= k) {
    error.Slip = TSlip::slPivotRowNotCarried;
    return;
  }
  const TWorkCell& cell = block[i][c];
  const int s = from[i];
  if (p.Meant[r][k] == 0) return;  // nothing was eliminated: no slip of a step to name
  const TSpan m = p.Span[s][k] / p.Span[r][k];
  const mpq_class meantM = p.Meant[s][k] / p.Meant[r][k];
  if (c == 4 && Meets(cell, p.Span[s][4]) && meantM * p.Meant[r][4] != 0) {
    error.Slip = TSlip::slRightSideForgotten;
    return;
  }
  // Added where it should subtract (in the pivot column too, where that
  // doubles the entry), or the sign of the result lost.
  if (Meets(cell, p.Span[s][c] + m * p.Span[r][c]) ||
      (error.Expected != 0 && Meets(cell, Point(-error.Expected)))) {
    error.Slip = TSlip::slSign;
    return;
  }
  for (int t = k; t < 4; ++t) {
    if (t == r || t == s) continue;
    const mpq_class otherM = p.Meant[t][k] / p.Meant[r][k];
    if (otherM == meantM) continue;
    if (Meets(cell, p.Span[s][c] - (p.Span[t][k] / p.Span[r][k]) * p.Span[r][c])) {
      error.Slip = TSlip::slOtherMultiplier;
      // The row as the student sees it: where that source row stands now.
      for (int at = 0; at < 4; ++at)
        if (from[at] == t) error.OtherRow = at + 1;
      return;
    }
  }
}

TStepResult CheckStep(const TWorkMatrix& previous, const TState& p, const TWorkMatrixBlock& block,
                      int k, const TDecimalSeparator& separator) {
  TStepResult result;
  TStageCheck& check = result.Check;
  check.Column = k + 1;
  check.Line = block.Line;
  const TWorkMatrix& s = block.Cells;
  const int rule = RuleRow(previous, k);
  check.RuleRow = rule + 1;

  // Which row of the previous matrix the student took as the pivot row: the
  // one copied into row k, the row in place first.
  int pivot = -1, fewest = 6;
  for (int r = k; r < 4; ++r) {
    int wrong = 0;
    for (int c = 0; c < 5; ++c)
      wrong += !Meets(s[k][c], p.Span[r][c]);
    if (wrong < fewest) {
      fewest = wrong;
      pivot = r;
    }
  }
  std::array<int, 4> from = {0, 1, 2, 3};
  std::swap(from[k], from[pivot]);
  check.PivotRow = pivot + 1;
  check.ExchangedWith = pivot != k ? pivot + 1 : 0;

  std::array<std::array<TSpan, 5>, 4> span;
  std::array<std::array<mpq_class, 5>, 4> meant;
  // A zero pivot is a slip only where something below it is left to
  // eliminate; a column that is zero from the diagonal down (a singular
  // matrix) has nothing to do, and the program's note says that it stops.
  bool workLeft = false;
  for (int i = k; i < 4; ++i)
    workLeft = workLeft || previous[i][k].Value != 0;
  const bool zeroPivot = workLeft && (p.Meant[pivot][k] == 0 || previous[pivot][k].Value == 0);
  for (int i = 0; i < 4; ++i) {
    const int f = from[i];
    for (int c = 0; c < 5; ++c) {
      if (i <= k || !workLeft || zeroPivot) {
        span[i][c] = p.Span[f][c];
        meant[i][c] = p.Meant[f][c];
      } else if (c == k) {
        span[i][c] = Point(0);
        meant[i][c] = 0;
      } else {
        span[i][c] = p.Span[f][c] - (p.Span[f][k] / p.Span[pivot][k]) * p.Span[pivot][c];
        meant[i][c] = p.Meant[f][c] - (p.Meant[f][k] / p.Meant[pivot][k]) * p.Meant[pivot][c];
      }
    }
  }

  if (zeroPivot) {
    check.Correct = false;
    TCellError error = CellError(pivot, k, previous[pivot][k], 0, separator);
    error.ExpectedRounded.clear();
    error.Slip = TSlip::slZeroPivot;
    check.Error = error;
  }
  for (int i = 0; i < 4; ++i) {
    for (int c = 0; c < 5; ++c) {
      const bool right = Meets(s[i][c], span[i][c]);
      result.Next.Span[i][c] = Of(s[i][c]);
      result.Next.Meant[i][c] = right ? meant[i][c] : s[i][c].Value;
      if (!right && check.Correct) {
        check.Correct = false;
        check.Error = CellError(i, c, s[i][c], meant[i][c], separator);
        NameSlip(*check.Error, s, p, k, pivot, from);
      }
    }
  }
  return result;
}

// ---------------------------------------------------------------- exact algebra

TValueCheck CheckValues(const std::array<TWorkCell, 4>& written,
                        const std::array<TSpan, 4>& expected, const std::array<mpq_class, 4>& meant,
                        const TDecimalSeparator& separator) {
  TValueCheck check;
  for (int i = 0; i < 4; ++i) {
    if (!Meets(written[i], expected[i])) {
      check.Correct = false;
      check.Error = CellError(i, 0, written[i], meant[i], separator);
      check.Error->Column = 0;
      return check;
    }
  }
  return check;
}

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

TWork ReadWork(std::string_view text, std::string name, const TDecimalSeparator& separator) {
  TWork work;
  work.Name = name;
  if (text.size() > kLargestWork)
    throw TInputError(name, 0, "larger than " + std::to_string(kLargestWork) + " bytes");
  std::vector<std::pair<long, std::string>> lines;
  long number = 0;
  for (std::size_t from = 0; from <= text.size();) {
    std::size_t end = text.find('\n', from);
    if (end == std::string_view::npos) end = text.size();
    std::string line(text.substr(from, end - from));
    ++number;
    from = end + 1;
    if (end == text.size() && line.empty()) break;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (const auto bad = FindInvalidUtf8(line))
      throw TInputError(name, number, "invalid UTF-8 at column " + std::to_string(*bad + 1));
    if (!line.empty() && line[0] == '#') continue;
    lines.emplace_back(number, std::move(line));
  }
  const char delimiter = FindDelimiter(lines);

  // Blocks of consecutive non-empty lines.
  std::vector<std::vector<TLine>> blocks;
  bool open = false;
  for (auto& [line, content] : lines) {
    const bool blank = content.find_first_not_of(" \t;,") == std::string::npos;
    if (blank) {
      open = false;
      continue;
    }
    if (!open) blocks.emplace_back();
    open = true;
    blocks.back().push_back({line, SplitCells(content, delimiter, name, line)});
  }
  if (blocks.empty()) throw TInputError(name, 0, "no work: the file holds no block of cells");

  enum TExpecting { exMatrices, exSolution, exDeterminant, exDone } expecting = exMatrices;
  for (const auto& block : blocks) {
    const long first = block.front().Number;
    const std::size_t width = block.front().Cells.size();
    for (const TLine& row : block)
      if (row.Cells.size() != width)
        throw TInputError(name, row.Number,
                          "expected " + std::to_string(width) +
                              " cells as in the block's first "
                              "line, found " +
                              std::to_string(row.Cells.size()));
    const auto cell = [&](const TLine& row, std::size_t c) {
      return ReadCell(row.Cells[c], separator, name, row.Number, c);
    };
    if (block.size() == 4 && width == 5) {
      if (expecting != exMatrices)
        throw TInputError(name, first, "a matrix after the solution or the determinant");
      if (work.Matrices.size() == kLargestMatrices)
        throw TInputError(name, first, "more matrices than the system and its steps");
      TWorkMatrixBlock matrix;
      matrix.Line = first;
      for (std::size_t i = 0; i < 4; ++i)
        for (std::size_t c = 0; c < 5; ++c)
          matrix.Cells[i][c] = cell(block[i], c);
      work.Matrices.push_back(std::move(matrix));
    } else if (block.size() == 1 && width == 4) {
      if (expecting > exSolution || work.Matrices.empty())
        throw TInputError(name, first, "the solution must follow the matrices");
      work.Solution.emplace();
      for (std::size_t c = 0; c < 4; ++c)
        (*work.Solution)[c] = cell(block[0], c);
      work.SolutionLine = first;
      expecting = exDeterminant;
    } else if (block.size() == 1 && width == 1) {
      if (expecting == exDone || work.Matrices.empty())
        throw TInputError(name, first, "the determinant must come last, after the matrices");
      work.Determinant = cell(block[0], 0);
      work.DeterminantLine = first;
      expecting = exDone;
    } else {
      throw TInputError(name, first,
                        "a block of " + std::to_string(block.size()) + " line(s) of " +
                            std::to_string(width) +
                            " cells; a block is a matrix (4 lines of 5 cells), the solution "
                            "(1 line of 4) or the determinant (1 line of 1)");
    }
  }
  if (work.Matrices.empty()) throw TInputError(name, 0, "no matrix: the system comes first");
  return work;
}

bool TWorkReport::AllCorrect() const noexcept {
  for (const TStageCheck& stage : Stages)
    if (!stage.Correct) return false;
  for (const auto* check :
       {&SolutionByTriangle, &SolutionBySystem, &DeterminantByTriangle, &DeterminantBySystem})
    if (*check && !(*check)->Correct) return false;
  return true;
}

namespace {

// A block that only exchanges the pivot row k with row r below it, where
// elimination still has work, is an exchange on its own: its check, with
// state following the exchange; none when block is no such exchange.
std::optional<TStageCheck> LoneExchange(const TWorkMatrix& previous, const TWorkMatrixBlock& block,
                                        TState& state, int k) {
  for (int r = k + 1; r < 4; ++r) {
    if (!IsLoneExchange(block.Cells, state, k, r)) continue;
    bool workLeft = false;
    for (int i = k + 1; i < 4; ++i)
      workLeft = workLeft || (i == r ? state.Meant[k][k] : state.Meant[i][k]) != 0;
    if (!workLeft) continue;
    TStageCheck check;
    check.ExchangeOnly = true;
    check.Column = k + 1;
    check.Line = block.Line;
    check.PivotRow = r + 1;
    check.ExchangedWith = r + 1;
    check.RuleRow = RuleRow(previous, k) + 1;
    std::swap(state.Meant[k], state.Meant[r]);
    for (int i = 0; i < 4; ++i)
      for (int c = 0; c < 5; ++c)
        state.Span[i][c] = Of(block.Cells[i][c]);
    return check;
  }
  return std::nullopt;
}

// Each matrix of the work against the one before it, into report.Stages.
// state ends as what the student's last matrix means; the result is the
// number of row exchanges.
int CheckStages(const TWork& work, const TDecimalSeparator& separator, TState& state,
                TWorkReport& report) {
  int k = 0;
  int exchanges = 0;
  for (std::size_t b = 1; b < work.Matrices.size(); ++b) {
    const TWorkMatrix& previous = work.Matrices[b - 1].Cells;
    const TWorkMatrixBlock& block = work.Matrices[b];
    if (k == 3) {
      TStageCheck extra;
      extra.Line = block.Line;
      extra.Column = 4;
      extra.Correct = false;
      report.Stages.push_back(extra);
      state = Written(block.Cells);  // what the solution is then worked from
      continue;
    }
    if (std::optional<TStageCheck> exchange = LoneExchange(previous, block, state, k)) {
      report.Stages.push_back(*exchange);
      ++exchanges;
      continue;
    }
    TStepResult step = CheckStep(previous, state, block, k, separator);
    // A step right after a lone exchange names no second exchange.
    if (step.Check.ExchangedWith != 0) ++exchanges;
    report.Stages.push_back(step.Check);
    state = std::move(step.Next);
    ++k;
  }
  return exchanges;
}

// The written solution against the student's own triangle (back
// substitution from state, its decimals' spans carried through) and
// against the system's exact solution.
void CheckSolution(const TWork& work, const TState& state, const TExactAnalysis& exact,
                   const TDecimalSeparator& separator, TWorkReport& report) {
  if (report.RegularDiagonal) {
    std::array<TSpan, 4> x;
    std::array<mpq_class, 4> meantX;
    for (int i = 3; i >= 0; --i) {
      TSpan sum = state.Span[i][4];
      mpq_class meantSum = state.Meant[i][4];
      for (int c = i + 1; c < 4; ++c) {
        sum = sum - state.Span[i][c] * x[c];
        meantSum -= state.Meant[i][c] * meantX[c];
      }
      x[i] = sum / state.Span[i][i];
      meantX[i] = meantSum / state.Meant[i][i];
    }
    report.SolutionByTriangle = CheckValues(*work.Solution, x, meantX, separator);
  } else {
    report.SolutionByTriangle = NoReference("vaše poslední matice má na diagonále nulu");
  }
  if (exact.Solution) {
    std::array<TSpan, 4> points;
    for (int i = 0; i < 4; ++i)
      points[i] = Point((*exact.Solution)[i]);
    report.SolutionBySystem = CheckValues(*work.Solution, points, *exact.Solution, separator);
  } else {
    report.SolutionBySystem = NoReference("zadaná soustava nemá jediné řešení (hodnost matice " +
                                          std::to_string(exact.Rank) + ")");
  }
}

// The written determinant against the product of the student's diagonal,
// signed by the exchanges, and against the system's exact determinant.
void CheckDeterminant(const TWork& work, const TState& state, int exchanges,
                      const TExactAnalysis& exact, const TDecimalSeparator& separator,
                      TWorkReport& report) {
  const int sign = exchanges % 2 == 0 ? 1 : -1;
  TSpan product = Point(sign);
  mpq_class meant = sign;
  for (int i = 0; i < 4; ++i) {
    product = product * state.Span[i][i];
    meant *= state.Meant[i][i];
  }
  report.DeterminantByTriangle = CheckValue(*work.Determinant, product, meant, separator);
  report.DeterminantBySystem =
      CheckValue(*work.Determinant, Point(exact.Determinant), exact.Determinant, separator);
}

// A student who carried rounded values on, every step right and the result
// right by the last matrix, misses the exact values by rounding alone: said
// as a note, not counted as a mistake.
void ForgiveRoundingAlone(TWorkReport& report) {
  bool stepsRight = true;
  for (const TStageCheck& stage : report.Stages)
    stepsRight = stepsRight && stage.Correct;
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

}  // namespace

TWorkReport CheckWork(const TWork& work, const TDecimalSeparator& separator) {
  TWorkReport report;
  report.Name = work.Name;
  report.SystemLine = work.Matrices[0].Line;
  report.SolutionLine = work.SolutionLine;
  report.DeterminantLine = work.DeterminantLine;
  TState state = Written(work.Matrices[0].Cells);
  const int exchanges = CheckStages(work, separator, state, report);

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
  const TWorkMatrix& last = work.Matrices.back().Cells;
  report.RegularDiagonal = true;
  for (int i = 0; i < 4; ++i)
    if (last[i][i].Value == 0 || state.Meant[i][i] == 0) report.RegularDiagonal = false;
  if (work.Solution) CheckSolution(work, state, exact, separator, report);
  if (work.Determinant) CheckDeterminant(work, state, exchanges, exact, separator, report);
  ForgiveRoundingAlone(report);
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
     "řádek pivotu (nebo dřívější řádek) nebyl opsán beze změny"},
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
