#include "core/linear_system.h"

#include <array>
#include <bit>
#include <cmath>

#include <gtest/gtest.h>

#include "core/default_system.h"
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
  // Read back without the accessor: the record holds the matrix row by row,
  // an equation's four coefficients together in the order of the unknowns,
  // and the vectors element 1 first.
  TLinearSystem system;
  for (int i = 1; i <= 4; ++i) {
    for (int j = 1; j <= 4; ++j)
      system.Matrix(i, j) = 10 * i + j;
    system.RightSide[i] = 100 + i;
    system.Solution[i] = 200 + i;
  }
  using TRaw = std::array<double, 4>;
  const auto raw = [](const TVector4& vector) { return std::bit_cast<TRaw>(vector); };
  const auto matrix = std::bit_cast<std::array<double, 16>>(system.Matrix);
  EXPECT_EQ(matrix, (std::array<double, 16>{11, 12, 13, 14, 21, 22, 23, 24, 31, 32, 33, 34, 41, 42,
                                            43, 44}));
  EXPECT_EQ(raw(system.RightSide), (TRaw{101, 102, 103, 104}));
  EXPECT_EQ(raw(system.Solution), (TRaw{201, 202, 203, 204}));
  // The example's rows as the table of equations gives them: equation 1 is
  // -1, 1, 3, 2 and unknown 1 has -1, 3, 2, 1.
  LoadDefaultSystem(system);
  EXPECT_EQ(system.Matrix(1, 2), 1);
  EXPECT_EQ(system.Matrix(2, 1), 3);
  EXPECT_EQ(system.Matrix(1, 4), 2);
  EXPECT_EQ(system.Matrix(4, 1), 1);
}

}  // namespace
}  // namespace gauss
