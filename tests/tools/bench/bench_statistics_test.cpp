#include "bench_statistics.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(Quantile, InterpolatesBetweenTheNearestRanksInAnyOrder) {
    EXPECT_DOUBLE_EQ(Quantile({7.0}, 0.25), 7.0);
    EXPECT_DOUBLE_EQ(Quantile({3.0, 1.0, 2.0}, 0.5), 2.0);
    EXPECT_DOUBLE_EQ(Quantile({4.0, 1.0, 3.0, 2.0}, 0.5), 2.5);
    // Ranks 0 to 4 of 10, 20, 30, 40, 50: a quarter is rank 1, three quarters rank 3.
    EXPECT_DOUBLE_EQ(Quantile({50.0, 10.0, 40.0, 20.0, 30.0}, 0.25), 20.0);
    EXPECT_DOUBLE_EQ(Quantile({50.0, 10.0, 40.0, 20.0, 30.0}, 0.75), 40.0);
    // Rank 0.75 of 1, 2, 3, 4 lies a quarter of the way past the first.
    EXPECT_DOUBLE_EQ(Quantile({1.0, 2.0, 3.0, 4.0}, 0.25), 1.75);
    EXPECT_DOUBLE_EQ(Quantile({1.0, 2.0}, 0.0), 1.0);
    EXPECT_DOUBLE_EQ(Quantile({1.0, 2.0}, 1.0), 2.0);
    EXPECT_THROW(Quantile({}, 0.5), std::invalid_argument);
}

TEST(SpreadOf, MedianAndQuartilesOfPerRoundFigures) {
    // One slow round among eight: the median and the quartiles stay near the others.
    const Spread spread = SpreadOf({1.0, 1.2, 1.1, 9.0, 1.3, 1.0, 1.2, 1.1});
    EXPECT_DOUBLE_EQ(spread.median, 1.15);
    EXPECT_DOUBLE_EQ(spread.lowerQuartile, 1.075);
    EXPECT_DOUBLE_EQ(spread.upperQuartile, 1.225);
}

}  // namespace
