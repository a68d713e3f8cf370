/*
 * Checks Summarize, which turns round-trip times in milliseconds into a count, median,
 * nearest-rank 95th percentile, minimum and maximum. Also checks that printing a summary writes
 * fixed three-decimal figures without changing the stream's own formatting.
 */
#include "statistics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>

namespace {

// Returns 1 to n milliseconds shuffled with seed n, so each n gets a repeatable order.
std::vector<Milliseconds> OneTo(int n) {
    std::vector<Milliseconds> samples;
    for (int i = 1; i <= n; ++i) samples.emplace_back(i);
    // The order of arrival must not matter.
    std::shuffle(samples.begin(), samples.end(), std::mt19937(n));
    return samples;
}

TEST(Summarize, MedianAndNearestRank95thPercentile) {
    const RoundTripSummary one = Summarize({Milliseconds(4.5)});
    EXPECT_EQ(one.count, 1u);
    EXPECT_DOUBLE_EQ(one.median.count(), 4.5);
    EXPECT_DOUBLE_EQ(one.p95.count(), 4.5);

    // An odd count takes the middle sample (3 of 1..5); an even count averages the middle two ((2
    // + 3) / 2 = 2.5).
    EXPECT_DOUBLE_EQ(Summarize(OneTo(5)).median.count(), 3.0);
    EXPECT_DOUBLE_EQ(Summarize(OneTo(4)).median.count(), 2.5);

    // Nearest rank: the smallest sample with at least 95 % of all samples at or below it.
    EXPECT_DOUBLE_EQ(Summarize(OneTo(20)).p95.count(), 19.0);
    EXPECT_DOUBLE_EQ(Summarize(OneTo(21)).p95.count(), 20.0);
    EXPECT_DOUBLE_EQ(Summarize(OneTo(200)).p95.count(), 190.0);
    EXPECT_DOUBLE_EQ(Summarize(OneTo(10)).p95.count(), 10.0);

    const RoundTripSummary many = Summarize(OneTo(200));
    EXPECT_EQ(many.count, 200u);
    EXPECT_DOUBLE_EQ(many.median.count(), 100.5);
    EXPECT_DOUBLE_EQ(many.min.count(), 1.0);
    EXPECT_DOUBLE_EQ(many.max.count(), 200.0);
}

TEST(Summarize, PrintsInMillisecondsAndLeavesTheStreamAsItWas) {
    std::ostringstream out;
    // The trailing 1.5 prints as "1.5", not "1.500", so the fixed three-decimal format does not
    // stay on the stream.
    out << Summarize({Milliseconds(0.25), Milliseconds(0.5), Milliseconds(2)}) << ' ' << 1.5;
    EXPECT_EQ(out.str(),
              "3 round trips: median 0.500 ms, 95th percentile 2.000 ms (min 0.250 ms, max "
              "2.000 ms) 1.5");
}

}  // namespace
