/*
 * Tests RunRounds and RoundFigures::Ratios, using recorders that log each call instead of timing
 * anything.
 */
#include "bench_rounds.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(RunRounds, EveryKindGetsAPluginAndAFloorBatchPerRoundTheFirstOfThemAlternating) {
    std::string order;
    const auto recorder = [&](char side) {
        return [&order, side](std::size_t kind, unsigned long count) {
            order += side + std::to_string(kind) + 'x' + std::to_string(count) + ' ';
        };
    };
    // Two kinds, three rounds and batches of 5. In each round every kind runs once on the plug-in
    // side p and once on the floor side f, and the side that goes first swaps from round to round.
    // Each kind ends with three figures per side.
    const std::vector<RoundFigures> figures = RunRounds(2, 3, 5, recorder('p'), recorder('f'));
    EXPECT_EQ(order,
              "p0x5 f0x5 p1x5 f1x5 "
              "f0x5 p0x5 f1x5 p1x5 "
              "p0x5 f0x5 p1x5 f1x5 ");
    ASSERT_EQ(figures.size(), 2u);
    for (const RoundFigures& kind : figures) {
        EXPECT_EQ(kind.plugin.size(), 3u);
        EXPECT_EQ(kind.floor.size(), 3u);
    }
}

TEST(RoundFigures, RatiosArePluginOverFloorRoundByRound) {
    const RoundFigures figures{{10.0, 30.0, 9.0}, {5.0, 10.0, 9.0}};
    // Ratios divides round by round: 10/5, 30/10 and 9/9.
    EXPECT_EQ(figures.Ratios(), (std::vector<double>{2.0, 3.0, 1.0}));
}

}  // namespace
