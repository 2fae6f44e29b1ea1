/*
 * Makes the benchmark inputs once and keeps them in function-local statics, each filled on first
 * use from the one before it: random and handmade texts, then the parsed systems, then the values
 * a press yields. Random candidates are kept only if the solver itself brings them to the end, so
 * the solver takes part in choosing the inputs. Texts, systems and expectations share one order,
 * random systems first and handmade ones last, so one index finds the same system in all three.
 * The flat list of results has no such index, because stopped systems add fewer values.
 */
#include "bench/typical_systems.h"

#include <cstdint>
#include <random>

#include "core/default_system.h"
#include "core/exceptions.h"
#include "core/extended.h"
#include "core/number_text.h"
#include "core/solver.h"

namespace gauss::bench {

namespace {

// Counts the built-in example too, so the short integers have 15 random systems beside it.
constexpr int kSystemsPerKind = 16;
constexpr std::uint64_t kSeed = 20240611;
// In the order of the enumerators: the caches below are filled by position here but read by the
// value of the kind, so kKinds[i] must have the value i.
constexpr TTextKind kKinds[] = {TTextKind::tkShortIntegers, TTextKind::tkDecimals,
                                TTextKind::tkExponents, TTextKind::tkLongDigits};

// Every draw advances the one engine, so adding or dropping a draw changes all the texts that come
// after it.
class TTextMaker {
 public:
  explicit TTextMaker(std::uint64_t seed) : engine_(seed) {}

  std::string Cell(TTextKind kind) {
    switch (kind) {
      case TTextKind::tkShortIntegers:
        return std::to_string(Between(-20, 20));
      case TTextKind::tkDecimals:
        return Sign() + std::to_string(Between(0, 99)) + "." + Digits(Between(1, 3));
      case TTextKind::tkExponents: {
        // The first digit is never 0, so the number is not zero whatever digits follow.
        std::string text = Sign() + Digits(1, true);
        // Appended piece by piece: GCC 12 at -O3 takes "." + std::string for an
        // overlapping copy (a false -Wrestrict).
        if (const int fraction = Between(0, 2); fraction > 0) {
          text += '.';
          text += Digits(fraction);
        }
        text += Between(0, 1) == 0 ? 'e' : 'E';
        const int exponent = Between(-6, 6);
        // About a quarter of the positive exponents get an explicit plus, so both "4e5" and "4e+5"
        // occur; a negative one brings its minus from to_string.
        if (exponent > 0 && Between(0, 3) == 0) text += '+';
        return text + std::to_string(exponent);
      }
      case TTextKind::tkLongDigits: {
        // One digit string is cut in two: "123456789012345" with 3 integer digits gives
        // "123.456789012345", with none "0.123456789012345". As the first digit is not 0, all 15
        // to 20 digits stay significant in both forms.
        const std::string digits = Digits(Between(15, 20), true);
        const int integerDigits = Between(0, 5);
        if (integerDigits == 0) return Sign() + "0." + digits;
        return Sign() + digits.substr(0, integerDigits) + "." + digits.substr(integerDigits);
      }
    }
    return {};
  }

 private:
  // Uniform enough for test data, and the same on every standard library.
  int Between(int low, int high) {
    // Both ends are included and low must not exceed high. For -20 and 20 the remainder by 41 is 0
    // to 40, which shifts to -20 to 20.
    return low + static_cast<int>(engine_() % static_cast<std::uint64_t>(high - low + 1));
  }
  std::string Sign() { return Between(0, 2) == 0 ? "-" : ""; }
  std::string Digits(int count, bool nonZeroFirst = false) {
    std::string digits;
    for (int i = 0; i < count; ++i)
      digits += static_cast<char>('0' + (i == 0 && nonZeroFirst ? Between(1, 9) : Between(0, 9)));
    return digits;
  }

  std::mt19937_64 engine_;
};

// The solver's matrix and right side count from 1, the texts from 0, hence the shifts by one;
// index 4 of a text row is the right side.
TLinearSystem Parse(const TSystemTexts& texts) {
  TLinearSystem system;
  for (int i = 1; i <= 4; ++i) {
    for (int j = 1; j <= 4; ++j)
      StoreDouble(system.Matrix(i, j), ParseNumber(texts[i - 1][j - 1], TDecimalSeparator()));
    StoreDouble(system.RightSide[i], ParseNumber(texts[i - 1][4], TDecimalSeparator()));
  }
  return system;
}

// Whether one press solves the system to the end in both programs; Ternova's
// test of the last pivot is the stricter one.
bool SolvesToTheEnd(const TSystemTexts& texts) {
  try {
    TLinearSystem system = Parse(texts);
    // Eliminate works in place and BackSubstitute needs the triangle it leaves, so the two must
    // run in this order on the same system.
    if (Eliminate(system).Outcome != TStepOutcome::soCompleted) return false;
    return BackSubstitute(system, TSolverVariant::svTernova) == TStepOutcome::soCompleted;
  } catch (const Exception&) {
    // A candidate that throws counts as unsolved and is merely replaced by the next one.
    return false;
  }
}

// Written with the same default separator that Parse reads with, so the example goes through the
// texts like any other system.
TSystemTexts BuiltInExample() {
  TLinearSystem system;
  LoadDefaultSystem(system);
  TSystemTexts texts;
  for (int i = 1; i <= 4; ++i) {
    for (int j = 1; j <= 4; ++j)
      texts[i - 1][j - 1] = FormatNumber(system.Matrix(i, j), TDecimalSeparator());
    texts[i - 1][4] = FormatNumber(system.RightSide[i], TDecimalSeparator());
  }
  return texts;
}

std::vector<TSystemTexts> MakeSystems(TTextKind kind) {
  // Each kind has an engine of its own, so changing how one kind is drawn leaves the texts of the
  // others as they were.
  TTextMaker maker(kSeed + static_cast<std::uint64_t>(kind));
  std::vector<TSystemTexts> systems;
  // Taken as it is, without the test that the random systems must pass.
  if (kind == TTextKind::tkShortIntegers) systems.push_back(BuiltInExample());
  // Rejected candidates use up draws as well. A change in what the solver accepts can therefore
  // change which systems are timed, even with the same seed.
  while (systems.size() < kSystemsPerKind) {
    TSystemTexts texts;
    for (auto& row : texts)
      for (auto& cell : row)
        cell = maker.Cell(kind);
    if (SolvesToTheEnd(texts)) systems.push_back(texts);
  }
  return systems;
}

// Systems made to take the solver's rarer paths. Each was followed by hand
// through the elimination (threshold pivoting: a pivot below 1e-8 in
// magnitude is exchanged with the first usable entry below it), and their
// ends checked with exact rational arithmetic.
struct TMadeSystem {
  TSystemTexts Texts;
  TExpectedPress Press;
};

// The third system shows how a sign comes about. Rows 1 and 2 are exchanged for the zero in column
// 1; step 2 then leaves (0, 0, 0, 1 | 1) in row 3 and (0, 0, 1, -1 | 0) in row 4, so those are
// exchanged too, and two exchanges give +1. In the last system row 4 less row 3 leaves
// 1.0000000001 - 1, the tiny last pivot on which the variants part.
const std::vector<TMadeSystem>& MadeSystems() {
  using enum TPressEnd;
  static const std::vector<TMadeSystem> made = {
      // Exchanges: at column 1 (a zero pivot), at column 2 (a zero left by
      // step 1), at columns 1 and 3 (sign +1 again), and for a pivot that is
      // not zero but negligible. Each solves to (1, 1, 1, 1) or near it.
      {{{{"0", "2", "1", "1", "4"},
         {"1", "1", "1", "1", "4"},
         {"2", "1", "3", "1", "7"},
         {"1", "2", "1", "3", "7"}}},
       {peCompleted, peCompleted, -1.0}},
      {{{{"1", "1", "1", "1", "4"},
         {"1", "1", "2", "3", "7"},
         {"1", "2", "1", "1", "5"},
         {"1", "1", "1", "2", "5"}}},
       {peCompleted, peCompleted, -1.0}},
      {{{{"0", "1", "1", "1", "3"},
         {"2", "1", "1", "1", "5"},
         {"0", "1", "1", "2", "4"},
         {"0", "2", "3", "1", "6"}}},
       {peCompleted, peCompleted, 1.0}},
      {{{{"1e-9", "1", "1", "1", "3"},
         {"1", "1", "1", "1", "4"},
         {"1", "2", "1", "1", "5"},
         {"1", "1", "2", "1", "5"}}},
       {peCompleted, peCompleted, -1.0}},
      // No usable pivot in column 1, 2 and 3 (every multiplier an integer, so
      // the zeros are exact).
      {{{{"0", "1", "2", "3", "1"},
         {"0", "4", "5", "6", "2"},
         {"0", "7", "8", "10", "3"},
         {"0", "1", "1", "1", "4"}}},
       {peEliminationStops, peEliminationStops, 1.0}},
      {{{{"1", "2", "3", "4", "1"},
         {"2", "4", "7", "9", "2"},
         {"3", "6", "1", "2", "3"},
         {"1", "2", "5", "5", "4"}}},
       {peEliminationStops, peEliminationStops, 1.0}},
      {{{{"1", "1", "1", "1", "1"},
         {"1", "2", "2", "2", "1"},
         {"1", "1", "1", "2", "1"},
         {"1", "2", "2", "3", "1"}}},
       {peEliminationStops, peEliminationStops, 1.0}},
      // The last pivot exactly zero: both programs stop.
      {{{{"1", "0", "0", "1", "1"},
         {"0", "1", "0", "1", "1"},
         {"0", "0", "1", "1", "1"},
         {"1", "1", "1", "3", "3"}}},
       {peLastPivotStops, peLastPivotStops, 1.0}},
      // The last pivot about 1e-10: Kivo_Pro goes on, Ternova stops.
      {{{{"1", "1", "0", "0", "2"},
         {"0", "1", "1", "0", "2"},
         {"0", "0", "1", "1", "2"},
         {"0", "0", "1", "1.0000000001", "2.0000000001"}}},
       {peCompleted, peLastPivotStops, 1.0}},
  };
  return made;
}

}  // namespace

// The first call makes all four kinds, whichever is asked for, so a benchmark should fetch its
// texts before its timed loop.
const std::vector<TSystemTexts>& TypicalSystemTexts(TTextKind kind) {
  static const std::array<std::vector<TSystemTexts>, 4> systems = {
      MakeSystems(kKinds[0]), MakeSystems(kKinds[1]), MakeSystems(kKinds[2]),
      MakeSystems(kKinds[3])};
  return systems[static_cast<std::size_t>(kind)];
}

// Each kind gives 16 systems of 20 cells, that is 320 texts, with every right side following its
// four coefficients.
const std::vector<std::string>& TypicalCellTexts(TTextKind kind) {
  static const auto cells = [] {
    std::array<std::vector<std::string>, 4> all;
    for (const TTextKind k : kKinds)
      for (const TSystemTexts& system : TypicalSystemTexts(k))
        for (const auto& row : system)
          all[static_cast<std::size_t>(k)].insert(all[static_cast<std::size_t>(k)].end(),
                                                  row.begin(), row.end());
    return all;
  }();
  return cells[static_cast<std::size_t>(kind)];
}

// 64 systems from the four kinds, then the 9 handmade ones: 73 in all.
const std::vector<TSystemTexts>& AllSystemTexts() {
  static const auto all = [] {
    std::vector<TSystemTexts> texts;
    for (const TTextKind kind : kKinds)
      texts.insert(texts.end(), TypicalSystemTexts(kind).begin(), TypicalSystemTexts(kind).end());
    for (const TMadeSystem& made : MadeSystems())
      texts.push_back(made.Texts);
    return texts;
  }();
  return all;
}

const std::vector<TExpectedPress>& TypicalExpectations() {
  static const auto all = [] {
    // The systems not made by hand come first: 73 less 9 gives 64 entries. They passed
    // SolvesToTheEnd, so both variants are expected to complete; their exchange sign is left empty
    // because it is not known beforehand.
    std::vector<TExpectedPress> expected(AllSystemTexts().size() - MadeSystems().size(),
                                         {TPressEnd::peCompleted, TPressEnd::peCompleted, {}});
    for (const TMadeSystem& made : MadeSystems())
      expected.push_back(made.Press);
    return expected;
  }();
  return all;
}

const std::vector<TLinearSystem>& TypicalSystems() {
  static const auto systems = [] {
    std::vector<TLinearSystem> parsed;
    for (const TSystemTexts& texts : AllSystemTexts())
      parsed.push_back(Parse(texts));
    return parsed;
  }();
  return systems;
}

const std::vector<double>& TypicalResults() {
  static const auto results = [] {
    std::vector<double> values;
    // A copy on purpose: Eliminate and BackSubstitute write into the system, and the cached one
    // must stay as parsed for its other users.
    for (TLinearSystem system : TypicalSystems()) {
      const TEliminationResult elimination = Eliminate(system);
      // A system without a usable pivot adds nothing at all.
      if (elimination.Outcome == TStepOutcome::soStopped) continue;
      for (int i = 1; i <= 4; ++i) {
        for (int j = 1; j <= 4; ++j)
          values.push_back(system.Matrix(i, j));
        values.push_back(system.RightSide[i]);
      }
      // By now 20 values are stored, 16 of the matrix and 4 right sides. A refused last pivot
      // leaves it at those; otherwise 4 unknowns and the determinant bring it to 25.
      if (BackSubstitute(system, TSolverVariant::svKivoPro) == TStepOutcome::soStopped) continue;
      for (int i = 1; i <= 4; ++i)
        values.push_back(system.Solution[i]);
      values.push_back(Determinant(system, elimination.ExchangeSign));
    }
    return values;
  }();
  return results;
}

}  // namespace gauss::bench
