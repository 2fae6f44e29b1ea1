#include "differential.h"

#include <sstream>

#include <gtest/gtest.h>

#include "test_random.h"

namespace gauss_differential {
namespace {

// Fixed unless GAUSS_TEST_SEED gives another, so that a failure replays; the
// full run (scripts/differential.sh) takes a million of each.
constexpr std::uint64_t kSeed = 0x6A75'7373'2024'1221;
constexpr long kSample = 20000;

TEST(DifferentialTest, BothBackendsGiveTheSameBitsOutcomesAndTexts) {
  const std::uint64_t seed = gauss::testing::TestSeed(kSeed);
  std::cout << gauss::testing::ReplayLine(seed) << "\n";
  SCOPED_TRACE(gauss::testing::ReplayLine(seed));
  std::ostringstream log;
  const TDifferentialSummary summary = RunDifferential(seed, kSample, kSample, log);
  PrintSummary(summary, std::cout);
  EXPECT_EQ(summary.Mismatches, 0) << log.str();
  EXPECT_EQ(summary.RoundTripFailures, 0) << log.str();
  // The sample reaches every kind of ending, or it would prove little.
  EXPECT_GT(summary.EliminationStopped, kSample / 50);
  EXPECT_GT(summary.EliminationOverflow, kSample / 100);
  EXPECT_GT(summary.VariantsDiffer, 0);
  EXPECT_GT(summary.OverflowAfterElimination, 0);
  EXPECT_GT(summary.TextsRejected, kSample / 20);
  EXPECT_GT(summary.StoreOverflow, kSample / 100);
  EXPECT_GT(summary.StoredSubnormalOrZero, kSample / 100);
  EXPECT_GT(summary.ExtendedSubnormal, kSample / 1000);
}

TEST(DifferentialTest, TheGeneratorFollowsTheSeed) {
  const std::uint64_t seed = gauss::testing::TestSeed(kSeed);
  SCOPED_TRACE(gauss::testing::ReplayLine(seed));
  TCaseGenerator a(seed), b(seed), c(seed + 1);
  EXPECT_EQ(a.NextSystem(), b.NextSystem());
  EXPECT_EQ(a.NextText().Text, b.NextText().Text);
  EXPECT_NE(TCaseGenerator(seed).NextSystem(), c.NextSystem());
}

}  // namespace
}  // namespace gauss_differential
