#include "differential.h"

#include <sstream>

#include <gtest/gtest.h>

namespace gauss_differential {
namespace {

// Fixed, so that a failure replays; the full run (scripts/differential.sh)
// takes a million of each.
constexpr std::uint64_t kSeed = 0x6A75'7373'2024'1221;
constexpr long kSample = 20000;

TEST(DifferentialTest, BothBackendsGiveTheSameBitsOutcomesAndTexts) {
  std::cout << "seed " << kSeed << "\n";
  std::ostringstream log;
  const TDifferentialSummary summary = RunDifferential(kSeed, kSample, kSample, log);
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
  TCaseGenerator a(kSeed), b(kSeed), c(kSeed + 1);
  EXPECT_EQ(a.NextSystem(), b.NextSystem());
  EXPECT_EQ(a.NextText().Text, b.NextText().Text);
  EXPECT_NE(TCaseGenerator(kSeed).NextSystem(), c.NextSystem());
}

}  // namespace
}  // namespace gauss_differential
