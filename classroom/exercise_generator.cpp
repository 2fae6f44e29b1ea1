#include "classroom/exercise_generator.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <numeric>
#include <string_view>
#include <unordered_set>

#include "classroom/random.h"
#include "core/exceptions.h"
#include "core/extended.h"
#include "core/messages.h"
#include "core/number_text.h"
#include "core/solver.h"

namespace gauss::batch {

namespace {

using TWide = __int128;
using TRows = std::array<std::array<long long, 4>, 4>;

// Denominators of a hand-friendly value.
constexpr long long kHandDenominator = 12;

long long Gcd(long long a, long long b) {
  return std::gcd(a, b);
}

TWide WideGcd(TWide a, TWide b) {
  if (a < 0) a = -a;
  if (b < 0) b = -b;
  while (b != 0) {
    const TWide r = a % b;
    a = b;
    b = r;
  }
  return a;
}

// Whether numerator / denominator, reduced, has a denominator of at most 12.
bool IsHandFriendly(TWide numerator, TWide denominator) {
  if (numerator == 0) return true;
  TWide reduced = denominator / WideGcd(numerator, denominator);
  if (reduced < 0) reduced = -reduced;
  return reduced <= kHandDenominator;
}

TRational Reduced(long long numerator, long long denominator) {
  const long long g = Gcd(numerator, denominator);
  return {numerator / g, denominator / g};
}

// numerator / 100 as a decimal with no trailing zero: denominator 1, 10 or 100.
TRational Hundredths(long long numerator) {
  TRational value{numerator, 100};
  while (value.Denominator > 1 && value.Numerator % 10 == 0) {
    value.Numerator /= 10;
    value.Denominator /= 10;
  }
  return value;
}

// What the exact elimination by the solver's own rule makes of a system: the
// first non-zero entry on or below the diagonal is the pivot (an exact value
// of these sizes is either zero or far above the threshold of 1e-8), and the
// rows are eliminated exactly. It runs fraction-free (Bareiss): after step k
// every entry of the rows below is an integer minor M, and its value is M
// divided by the pivot minor of step k; the right sides carry the common
// denominator of the solution besides.
struct TSimulation {
  int Exchanges = 0;
  std::array<bool, 3> ExchangedIn{};  // per pivot column
  // 0..2: Eliminate stops in that pivot column; 3: the last pivot is zero;
  // -1: the elimination completes with a non-zero last pivot.
  int StopColumn = -1;
  bool Hand = true;  // every multiplier and value met was hand-friendly
  // For a wished exchange: the row (of the input) and column whose entry
  // must drop by Plant for the pivot to vanish; PlantRow -1 when none.
  int PlantRow = -1;
  int PlantColumn = 0;
  long long Plant = 0;
};

TSimulation Simulate(const TRows& a, const std::array<long long, 4>& scaledRight,
                     long long denominator, const std::array<bool, 3>* wished) {
  TSimulation result;
  std::array<std::array<TWide, 5>, 4> m;
  std::array<int, 4> origin = {0, 1, 2, 3};
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j)
      m[i][j] = a[i][j];
    m[i][4] = scaledRight[i];
  }
  TWide previous = 1;
  for (int k = 0; k < 3; ++k) {
    if (wished != nullptr && (*wished)[k] && m[k][k] != 0) {
      // The entry's value is m[k][k] / previous; the input entry moves it one
      // for one, so it can be made zero when that value is whole.
      if (m[k][k] % previous != 0) {
        result.StopColumn = k;  // cannot be planted: the candidate is dropped
        result.Hand = false;
        return result;
      }
      result.PlantRow = origin[k];
      result.PlantColumn = k;
      result.Plant = static_cast<long long>(m[k][k] / previous);
      return result;
    }
    if (m[k][k] == 0) {
      int found = k + 1;
      while (found < 4 && m[found][k] == 0)
        ++found;
      if (found == 4) {
        result.StopColumn = k;
        return result;
      }
      std::swap(m[k], m[found]);
      std::swap(origin[k], origin[found]);
      ++result.Exchanges;
      result.ExchangedIn[k] = true;
    }
    const TWide pivot = m[k][k];
    for (int i = k + 1; i < 4; ++i) {
      if (!IsHandFriendly(m[i][k], pivot)) result.Hand = false;  // the multiplier
      for (int c = k + 1; c < 5; ++c)
        m[i][c] = (pivot * m[i][c] - m[i][k] * m[k][c]) / previous;
      m[i][k] = 0;
      for (int c = k + 1; c < 4; ++c)
        if (!IsHandFriendly(m[i][c], pivot)) result.Hand = false;
      if (!IsHandFriendly(m[i][4], pivot * denominator)) result.Hand = false;
    }
    previous = pivot;
  }
  if (m[3][3] == 0) result.StopColumn = 3;
  return result;
}

// The rank of the matrix, by exact fraction-free elimination that moves on to
// the next column when one has no pivot left.
int Rank(const TRows& a) {
  std::array<std::array<TWide, 4>, 4> m;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      m[i][j] = a[i][j];
  int rank = 0;
  TWide previous = 1;
  for (int column = 0; column < 4 && rank < 4; ++column) {
    int found = rank;
    while (found < 4 && m[found][column] == 0)
      ++found;
    if (found == 4) continue;
    std::swap(m[rank], m[found]);
    const TWide pivot = m[rank][column];
    for (int i = rank + 1; i < 4; ++i) {
      for (int c = column + 1; c < 4; ++c)
        m[i][c] = (pivot * m[i][c] - m[i][column] * m[rank][c]) / previous;
      m[i][column] = 0;
    }
    previous = pivot;
    ++rank;
  }
  return rank;
}

// The cell texts of one system, as gauss4 reads them.
std::array<std::array<std::string, 5>, 4> CellTexts(const TExercise& exercise,
                                                    const TDecimalSeparator& separator) {
  std::array<std::array<std::string, 5>, 4> cells;
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j)
      cells[i][j] = std::to_string(exercise.Matrix[i][j]);
    cells[i][4] = DecimalText(exercise.RightSide[i], separator);
  }
  return cells;
}

// Counts the row exchanges of the solver's own run.
class TExchangeCounter : public TSolverObserver {
 public:
  void PivotSearched(int column, int pivotRow) override {
    if (pivotRow != 0 && pivotRow != column) ++Exchanges;
  }
  int Exchanges = 0;
};

// What this program's solver does with the system as typed: every cell read
// by ParseNumber and stored, then Eliminate and BackSubstitute with the
// variant. Returns whether it agrees with the exact run: the same exchanges,
// and it completes where that completes and stops where that stops.
bool SolverAgrees(const std::array<std::array<std::string, 5>, 4>& cells,
                  const TGenerateOptions& options, const TSimulation& exact) {
  TLinearSystem system;
  try {
    for (int i = 0; i < 4; ++i) {
      for (int j = 0; j < 4; ++j)
        StoreDouble(system.Matrix(i + 1, j + 1), ParseNumber(cells[i][j], options.Separator));
      StoreDouble(system.RightSide[i + 1], ParseNumber(cells[i][4], options.Separator));
    }
    TExchangeCounter counter;
    const TEliminationResult elimination = Eliminate(system, counter);
    if (counter.Exchanges != exact.Exchanges) return false;
    const bool exactStopsInElimination = exact.StopColumn >= 0 && exact.StopColumn < 3;
    if ((elimination.Outcome == TStepOutcome::soStopped) != exactStopsInElimination) return false;
    if (exactStopsInElimination) return true;
    const bool stops = BackSubstitute(system, options.Variant) == TStepOutcome::soStopped;
    return stops == (exact.StopColumn == 3);
  } catch (const Exception&) {
    return false;
  }
}

class TGenerator {
 public:
  explicit TGenerator(const TGenerateOptions& options) : options_(options), random_(options.Seed) {}

  TExercise Next() {
    for (long long attempt = 0; attempt < options_.Attempts; ++attempt) {
      TExercise exercise;
      if (!Candidate(exercise)) continue;
      const auto cells = CellTexts(exercise, options_.Separator);
      std::string key;
      for (const auto& row : cells)
        for (const std::string& cell : row)
          key.append(cell).push_back('\t');
      if (seen_.contains(key)) continue;
      seen_.insert(std::move(key));
      return exercise;
    }
    throw TGenerateError(Filled(Tr("no system found that keeps every promise after %1 "
                                   "candidates; relax --range, --coefficients, --hand or "
                                   "--exchange"),
                                {std::to_string(options_.Attempts)}));
  }

 private:
  long long Coefficient() { return random_.Between(-options_.Coefficients, options_.Coefficients); }

  // The unknowns as numerators over one denominator.
  void DrawSolution() {
    const int range = options_.Range;
    switch (options_.Solution) {
      case TSolutionKind::skInteger:
        denominator_ = 1;
        break;
      case TSolutionKind::skFraction: {
        // The last coefficient of each row is chosen to make the right side
        // whole, which needs every residue modulo the denominator in range.
        const long long largest = std::min<long long>(12, 2LL * options_.Coefficients + 1);
        denominator_ = random_.Between(2, largest);
        break;
      }
      case TSolutionKind::skDecimal: {
        static constexpr long long kHand[] = {2, 4, 5, 10};
        static constexpr long long kAny[] = {10, 100};
        denominator_ = options_.Hand ? kHand[random_.Below(4)] : kAny[random_.Below(2)];
        break;
      }
    }
    for (;;) {
      bool whole = true, zero = true;
      for (long long& n : numerators_) {
        n = random_.Between(-range * denominator_, range * denominator_);
        whole = whole && n % denominator_ == 0;
        zero = zero && n == 0;
      }
      if (options_.Solution == TSolutionKind::skFraction && Gcd(numerators_[3], denominator_) != 1)
        continue;
      if (zero || (options_.Solution != TSolutionKind::skInteger && whole)) continue;
      return;
    }
  }

  // For a fraction solution: the last coefficient of row i made such that
  // the row's right side is whole; false when no coefficient in range does.
  bool MakeRightSideWhole(TRows& a, int i) {
    if (options_.Solution != TSolutionKind::skFraction) return true;
    const long long d = denominator_;
    long long rest = 0;
    for (int j = 0; j < 3; ++j)
      rest = (rest + a[i][j] * (numerators_[j] % d)) % d;
    // a * n4 = -rest (mod d), n4 invertible modulo d.
    long long inverse = 1;
    const long long n4 = ((numerators_[3] % d) + d) % d;
    while ((inverse * n4) % d != 1)
      ++inverse;
    const long long residue = (((-rest % d) + d) % d * inverse) % d;
    const long long r = options_.Coefficients;
    // The values residue + t d in -r .. r.
    const long long low = residue - d * ((residue + r) / d);
    const long long count = (r - low) / d + 1;
    if (low < -r || count <= 0) return false;
    a[i][3] = low + d * random_.Between(0, count - 1);
    return true;
  }

  void DrawRegularRows(TRows& a) {
    for (int i = 0; i < 4; ++i) {
      for (long long& entry : a[i])
        entry = Coefficient();
      MakeRightSideWhole(a, i);
    }
  }

  // Rank 2 or 3: independent rows, the others whole combinations of them,
  // in a random order.
  bool DrawSingularRows(TRows& a) {
    const int rank = static_cast<int>(random_.Between(2, 3));
    TRows rows{};
    for (int i = 0; i < rank; ++i) {
      for (long long& entry : rows[i])
        entry = Coefficient();
      if (!MakeRightSideWhole(rows, i)) return false;
    }
    for (int i = rank; i < 4; ++i) {
      for (int tries = 0;; ++tries) {
        if (tries == 50) return false;
        std::array<long long, 4> weights{};
        bool any = false;
        for (int s = 0; s < rank; ++s) {
          weights[s] = random_.Between(-2, 2);
          any = any || weights[s] != 0;
        }
        if (!any) continue;
        bool inRange = true;
        for (int j = 0; j < 4; ++j) {
          long long value = 0;
          for (int s = 0; s < rank; ++s)
            value += weights[s] * rows[s][j];
          inRange = inRange && std::llabs(value) <= options_.Coefficients;
          rows[i][j] = value;
        }
        if (inRange) break;
      }
    }
    std::array<int, 4> order = {0, 1, 2, 3};
    for (int i = 3; i > 0; --i)
      std::swap(order[i],
                order[static_cast<std::size_t>(random_.Below(static_cast<std::uint64_t>(i) + 1))]);
    for (int i = 0; i < 4; ++i)
      a[i] = rows[order[i]];
    return true;
  }

  // Which pivot columns must see an exchange.
  std::array<bool, 3> DrawExchangeColumns() {
    std::array<bool, 3> wished{};
    if (!options_.Exchanges || *options_.Exchanges == 0) return wished;
    if (*options_.Exchanges == 1) {
      wished[static_cast<std::size_t>(random_.Below(3))] = true;
    } else {
      wished.fill(true);
      wished[static_cast<std::size_t>(random_.Below(3))] = false;
    }
    return wished;
  }

  bool Candidate(TExercise& exercise) {
    DrawSolution();
    TRows& a = exercise.Matrix;
    if (options_.Singular) {
      if (!DrawSingularRows(a)) return false;
    } else {
      DrawRegularRows(a);
    }
    std::array<bool, 3> wished = DrawExchangeColumns();
    const long long d = denominator_;
    std::array<long long, 4> scaled{};
    TSimulation simulation;
    for (int pass = 0;; ++pass) {
      for (int i = 0; i < 4; ++i) {
        scaled[i] = 0;
        for (int j = 0; j < 4; ++j)
          scaled[i] += a[i][j] * numerators_[j];
      }
      simulation = Simulate(a, scaled, d, options_.Exchanges ? &wished : nullptr);
      if (simulation.PlantRow < 0) break;
      if (pass == 3) return false;
      // Make the pivot of this column vanish, then let the search find the
      // next row; the column's wish is met.
      long long& entry = a[simulation.PlantRow][simulation.PlantColumn];
      entry -= simulation.Plant;
      if (std::llabs(entry) > options_.Coefficients) return false;
      if (!MakeRightSideWhole(a, simulation.PlantRow)) return false;
      wished[simulation.PlantColumn] = false;
    }
    if (options_.Exchanges && simulation.Exchanges != *options_.Exchanges) return false;
    if (options_.Hand && !simulation.Hand) return false;
    if (options_.Singular != (simulation.StopColumn >= 0)) return false;

    for (int i = 0; i < 4; ++i) {
      bool zeroRow = true, zeroColumn = true;
      for (int j = 0; j < 4; ++j) {
        zeroRow = zeroRow && a[i][j] == 0;
        zeroColumn = zeroColumn && a[j][i] == 0;
      }
      if (zeroRow || zeroColumn) return false;
    }
    exercise.Rank = Rank(a);
    if (options_.Singular && (exercise.Rank < 2 || exercise.Rank == 4)) return false;

    for (int i = 0; i < 4; ++i) {
      if (options_.Solution == TSolutionKind::skDecimal) {
        exercise.RightSide[i] = Hundredths(scaled[i] * (100 / d));
      } else {
        if (scaled[i] % d != 0) return false;
        exercise.RightSide[i] = {scaled[i] / d, 1};
      }
      exercise.Solution[i] = Reduced(numerators_[i], d);
    }
    exercise.Exchanges = simulation.Exchanges;
    return SolverAgrees(CellTexts(exercise, options_.Separator), options_, simulation);
  }

  const TGenerateOptions& options_;
  TRandom random_;
  long long denominator_ = 1;
  std::array<long long, 4> numerators_{};
  std::unordered_set<std::string> seen_;
};

}  // namespace

std::optional<std::uint64_t> ReadSeed(std::string_view text) noexcept {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos)
    return std::nullopt;
  std::uint64_t seed = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seed);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return seed;
}

void ValidateGenerateOptions(const TGenerateOptions& options) {
  if (options.Count < 1 || options.Count > kLargestCount)
    throw TGenerateError(Filled(Tr("--count must lie in 1..%1"), {std::to_string(kLargestCount)}));
  if (options.Range < 1 || options.Range > kLargestBound)
    throw TGenerateError(Filled(Tr("--range must lie in 1..%1"), {std::to_string(kLargestBound)}));
  if (options.Coefficients < 1 || options.Coefficients > kLargestBound)
    throw TGenerateError(
        Filled(Tr("--coefficients must lie in 1..%1"), {std::to_string(kLargestBound)}));
  if (options.Exchanges && (*options.Exchanges < 0 || *options.Exchanges > 2))
    throw TGenerateError(Tr("--exchange must be never, once or twice"));
  if (options.Singular && options.Exchanges)
    throw TGenerateError(Tr("--exchange is for regular systems; it cannot go with --singular"));
}

std::vector<TExercise> GenerateExercises(const TGenerateOptions& options) {
  ValidateGenerateOptions(options);
  TGenerator generator(options);
  std::vector<TExercise> exercises;
  exercises.reserve(static_cast<std::size_t>(options.Count));
  for (long long i = 0; i < options.Count; ++i)
    exercises.push_back(generator.Next());
  return exercises;
}

std::string OptionsText(const TGenerateOptions& options) {
  std::string text = "--seed " + std::to_string(options.Seed) + " --count " +
                     std::to_string(options.Count) + " --solution ";
  text += NameOf(kSolutionKindNames, options.Solution);
  text += " --range " + std::to_string(options.Range) + " --coefficients " +
          std::to_string(options.Coefficients);
  if (options.Exchanges) {
    text += " --exchange ";
    text += NameOf(kExchangeNames, *options.Exchanges);
  }
  if (options.Hand) text += " --hand";
  if (options.Singular) text += " --singular";
  text += " --variant ";
  text += NameOf(kVariantNames, options.Variant);
  return text;
}

std::string DecimalText(TRational value, const TDecimalSeparator& separator) {
  std::string text = value.Numerator < 0 ? "-" : "";
  const unsigned long long magnitude = value.Numerator < 0
                                           ? 0ULL - static_cast<unsigned long long>(value.Numerator)
                                           : static_cast<unsigned long long>(value.Numerator);
  const auto denominator = static_cast<unsigned long long>(value.Denominator);
  text += std::to_string(magnitude / denominator);
  unsigned long long rest = magnitude % denominator;
  if (rest != 0) {
    text += separator.Utf8();
    // The denominator is a power of ten.
    for (unsigned long long place = denominator / 10; rest != 0; place /= 10) {
      text += static_cast<char>('0' + rest / place);
      rest %= place;
    }
  }
  return text;
}

void WriteDelimited(std::ostream& out, const std::vector<TExercise>& exercises,
                    const TGenerateOptions& options) {
  const bool csv = options.Output == TExerciseFormat::efCsv;
  std::string text;
  for (std::size_t s = 0; s < exercises.size(); ++s) {
    if (s > 0) text += '\n';
    for (const auto& row : CellTexts(exercises[s], options.Separator)) {
      for (std::size_t c = 0; c < row.size(); ++c) {
        if (c > 0) text += csv ? options.Delimiter : '\t';
        // A cell holding the delimiter (a decimal comma between ','s) is
        // quoted, as spreadsheets write it; between ','s so is one holding a
        // ';' (a decimal separator ';'), which gauss4 would otherwise take
        // for the delimiter of the file.
        const std::string special =
            options.Delimiter == ',' ? ",;\"" : std::string{options.Delimiter, '"'};
        const bool quoted = csv && row[c].find_first_of(special) != std::string::npos;
        if (quoted) text += '"';
        for (const char ch : row[c]) {
          if (quoted && ch == '"') text += '"';
          text += ch;
        }
        if (quoted) text += '"';
      }
      text += '\n';
    }
    if (text.size() > 65536) {
      out << text;
      text.clear();
    }
  }
  out << text;
}

}  // namespace gauss::batch
