// The pieces of the classroom commands that the end-to-end checks in
// tests/classroom/ reach only through whole runs: the random numbers, the cell
// texts, the rounding to decimal places and the work file's faults.
#include <gtest/gtest.h>

#include "classroom/exercise_generator.h"
#include "classroom/exercise_sheet.h"
#include "classroom/random.h"
#include "classroom/work_check.h"

namespace gauss::batch {
namespace {

TDecimalSeparator Comma() {
  return *TDecimalSeparator::FromUtf8(",");
}

// The first outputs of xoshiro256** seeded by splitmix64 from 0, computed
// with an implementation of the authors' reference in Python.
TEST(RandomTest, FollowsTheReferenceGenerator) {
  // Fixed values pin down both the seeding and the stepping; a change in either would give other
  // numbers for the same seed.
  TRandom random(0);
  EXPECT_EQ(random.Next(), 0x99ec5f36cb75f2b4u);
  EXPECT_EQ(random.Next(), 0xbf6e1f784956452au);
  EXPECT_EQ(random.Next(), 0x1a5f849d4933e6e0u);
}

// Both bounds are inclusive. With seven possible values, 10000 draws miss one only with negligible
// chance, and the fixed seed makes each run repeat the same draws.
TEST(RandomTest, BetweenStaysInItsBoundsAndReachesBoth) {
  TRandom random(7);
  bool low = false, high = false;
  for (int i = 0; i < 10000; ++i) {
    const long long x = random.Between(-3, 3);
    ASSERT_GE(x, -3);
    ASSERT_LE(x, 3);
    low = low || x == -3;
    high = high || x == 3;
  }
  EXPECT_TRUE(low && high);
}

// Values are numerator and denominator, not always in lowest terms: 5/10 gives "0,5". A whole
// number gets no separator, and 7/100 keeps its zeros on both sides of it.
TEST(DecimalTextTest, WritesExactDecimals) {
  const struct {
    TRational Value;
    const char* Text;
  } cases[] = {{{-1822, 100}, "-18,22"}, {{5, 10}, "0,5"}, {{-3, 1}, "-3"},
               {{7, 100}, "0,07"},       {{0, 1}, "0"},    {{1205, 100}, "12,05"}};
  for (const auto& c : cases)
    EXPECT_EQ(DecimalText(c.Value, Comma()), c.Text) << c.Text;
}

// 1/8 is 0,125 and rounds to "0,13"; -1999/2 is -999,5 and gains a digit as "-1000". A negative
// value that rounds to zero loses its sign, and 5 is padded to the places asked for.
TEST(PlacesTextTest, RoundsHalvesAwayFromZero) {
  const struct {
    mpq_class Value;
    int Places;
    const char* Text;
  } cases[] = {{.Value = mpq_class(7, 3), .Places = 3, .Text = "2,333"},
               {.Value = mpq_class(-1, 2), .Places = 0, .Text = "-1"},
               {.Value = mpq_class(1, 8), .Places = 2, .Text = "0,13"},
               {.Value = mpq_class(-1, 3), .Places = 2, .Text = "-0,33"},
               {.Value = mpq_class(-1, 1000), .Places = 2, .Text = "0,00"},
               {.Value = mpq_class(5), .Places = 2, .Text = "5,00"},
               {.Value = mpq_class(2, 3), .Places = 1, .Text = "0,7"},
               {.Value = mpq_class(-1999, 2), .Places = 0, .Text = "-1000"}};
  for (const auto& c : cases)
    EXPECT_EQ(PlacesText(c.Value, c.Places, Comma()), c.Text) << c.Text;
}

// A zero coefficient leaves its cell and the next operator empty, so x2 becomes the first term and
// carries its own minus. A coefficient of 1 is not written, and the minus is U+2212 rather than a
// hyphen.
TEST(EquationCellsTest, UsualNotation) {
  EXPECT_EQ(EquationCells({0, -1, 1, -3}, {-25, 10}, Comma()),
            "<td></td><td class=\"op\"></td><td>\u2212<i>x</i><sub>2</sub></td>"
            "<td class=\"op\">+</td><td><i>x</i><sub>3</sub></td>"
            "<td class=\"op\">\u2212</td><td>3<i>x</i><sub>4</sub></td>"
            "<td class=\"op\">=</td><td>\u22122,5</td>");
}

constexpr const char* kRow = "1\t2\t3\t4\t5\n";

std::string Rows(int count) {
  std::string text;
  for (int i = 0; i < count; ++i)
    text += kRow;
  return text;
}

TEST(ReadWorkTest, NamesTheLineOfEachFault) {
  const struct {
    std::string Text;
    long Line;
    const char* Problem;
  } cases[] = {
      {"1\t2\tx\t4\t5\n" + Rows(3), 1, "buňka 3 „x“ není číslo"},
      {Rows(2) + "1\t2\t3\n" + Rows(1), 3, "řádek matice má 3 buňky"},
      {"# a comment\n" + Rows(4) + "\n1\t2\n", 7, "blok o 1 řádku po 2 buňkách"},
      {Rows(4) + "\n1\t2\t3\t1/0\n", 6, "dělí nulou"},
      {Rows(4) + "\n125\n\n1\t2\t3\t4\n", 8, "řešení patří za matice"},
      {Rows(4) + "\n125\n\n" + Rows(4), 8, "matice za řešením nebo determinantem"},
      {"", 0, "není žádná práce"},
      {"1;\"2,5;3;4;5\n", 1, "v uvozovkách není uzavřena"},
      {Rows(4) + "\n\xC3\x28\n", 6, "neplatné UTF-8"},
  };
  for (const auto& c : cases) {
    try {
      ReadWork(c.Text, "prace.tsv", Comma());
      // Reached only if ReadWork did not throw; it records the failure and lets the remaining
      // cases run.
      ADD_FAILURE() << "accepted: " << c.Text;
    } catch (const TInputError& e) {
      EXPECT_EQ(e.Line(), c.Line) << e.what();
      EXPECT_NE(e.Problem().find(c.Problem), std::string::npos) << e.what();
    }
  }
}

// The same row in three notations; with commas between cells, a decimal comma needs quotes. The
// last row is inspected, and Places keeps the precision as typed: 4e-1 has one place, while 0,50
// has two although its value is 1/2.
TEST(ReadWorkTest, ReadsTabsSemicolonsAndQuotedCommas) {
  const char* texts[] = {"1\t-2,5\t1/3\t4e-1\t0,50\n", "1;-2,5;1/3;4e-1;0,50\n",
                         "1,\"-2,5\",1/3,4e-1,\"0,50\"\n"};
  for (const char* row : texts) {
    std::string text;
    for (int i = 0; i < 4; ++i)
      text += row;
    const TWork work = ReadWork(text, "w", Comma());
    ASSERT_EQ(work.Matrices.size(), 1u);
    const TWorkRow& cells = work.Matrices[0].Cells[3];
    EXPECT_EQ(cells[0].Value, 1);
    EXPECT_EQ(cells[0].Places, -1);  // whole: compared exactly
    EXPECT_EQ(cells[1].Value, mpq_class(-5, 2));
    EXPECT_EQ(cells[1].Places, 1);
    EXPECT_EQ(cells[2].Value, mpq_class(1, 3));
    EXPECT_EQ(cells[2].Places, -1);  // a fraction: compared exactly
    EXPECT_EQ(cells[3].Value, mpq_class(2, 5));
    EXPECT_EQ(cells[3].Places, 1);
    EXPECT_EQ(cells[4].Value, mpq_class(1, 2));
    EXPECT_EQ(cells[4].Places, 2);
  }
}

}  // namespace
}  // namespace gauss::batch
