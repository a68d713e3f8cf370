#include "report.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

TEST(PrintTable, ARowShowsTheMediansAndTheRatioOfEachRoundNotOfTheMedians) {
    // Round by round the plug-in takes 2, 3, 4 and 5 times as long as the floor; the ratio of the
    // medians would be 20 / 6.5.
    const KindResult hello{
        "Hello|x|", {40, 39}, {{10.0, 30.0, 20.0, 50.0}, {5.0, 10.0, 5.0, 10.0}}};
    std::ostringstream out;
    PrintTable(out, {hello});
    std::istringstream lines(out.str());
    std::string header, row;
    std::getline(lines, header);
    std::getline(lines, row);
    EXPECT_EQ(header.find("request"), 0u);
    std::istringstream fields(row);
    std::string label, lineCount, bytes, unit, plugin, floor, ratio, spread;
    fields >> label >> lineCount >> bytes >> unit >> plugin >> floor >> ratio >> spread;
    EXPECT_EQ(label + ' ' + lineCount + ' ' + bytes + ' ' + unit, "Hello|x| 2, 79 B");
    EXPECT_EQ(plugin, "25.00");
    EXPECT_EQ(floor, "7.50");
    EXPECT_EQ(ratio, "3.50");
    EXPECT_EQ(spread, "2.75-4.25");
}

}  // namespace
