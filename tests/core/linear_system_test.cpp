#include "core/linear_system.h"

#include <cmath>

#include <gtest/gtest.h>

#include "system_builder.h"

namespace gauss {
namespace {

TEST(LinearSystemTest, StartsWithPositiveZeros) {
  const TLinearSystem system;
  for (int i = 1; i <= 4; ++i) {
    for (int j = 1; j <= 4; ++j)
      EXPECT_EQ(testing::Bits(system.Matrix(i, j)), 0u);
    EXPECT_EQ(testing::Bits(system.RightSide[i]), 0u);
    EXPECT_EQ(testing::Bits(system.Solution[i]), 0u);
  }
}

TEST(LinearSystemTest, DefaultSystemFillsMatrixAndRightSideOnly) {
  TLinearSystem system;
  system.Solution[2] = 5;
  LoadDefaultSystem(system);
  const std::array<testing::TRow, 4> expected = {
      {{-1, 1, 3, 2, 10}, {3, 2, 1, -1, 0}, {2, 3, -1, 1, 0}, {1, -1, 2, 3, 15}}};
  EXPECT_EQ(testing::RowsOf(system), expected);
  // The example's zeros are positive zeros.
  EXPECT_EQ(testing::Bits(system.RightSide[2]), 0u);
  EXPECT_EQ(testing::Bits(system.RightSide[3]), 0u);
  EXPECT_EQ(testing::SolutionOf(system), (std::array<double, 4>{0, 5, 0, 0}));
}

TEST(LinearSystemTest, IndicesAreRowThenColumnFromOne) {
  TLinearSystem system;
  system.Matrix(1, 4) = 14;
  system.Matrix(4, 1) = 41;
  EXPECT_EQ(testing::RowsOf(system)[0][3], 14);
  EXPECT_EQ(testing::RowsOf(system)[3][0], 41);
}

}  // namespace
}  // namespace gauss
