/*
 * Tests LineLengths, which counts each complete line together with its line end, and LinesAddedBy,
 * which gives the lengths of only the lines an action appends to a file.
 */
#include "log_lines.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "scratch_log.h"

namespace {

using Lengths = std::vector<std::size_t>;

TEST(LineLengths, CountWholeLinesWithTheirLineEnds) {
    EXPECT_EQ(LineLengths(""), Lengths{});
    // CR LF counts as two bytes of its line, so "c\r\n" is 3.
    EXPECT_EQ(LineLengths("ab\n\nc\r\n"), (Lengths{3, 1, 3}));
    // A line still being written is not one yet.
    EXPECT_EQ(LineLengths("ab\ncd"), Lengths{3});
}

TEST(LinesAddedBy, OnlyTheLinesTheActionAppends) {
    const std::filesystem::path folder = MakeScratchFolder();
    const std::filesystem::path path = folder / "appended.log";
    const auto append = [&](const char* text) {
        std::ofstream(path, std::ios::binary | std::ios::app) << text;
    };
    EXPECT_EQ(LinesAddedBy(path.string(), [&] { append("first\n"); }), Lengths{6});
    // Lines already in the file are not counted again, so this call sees only 8 and 6 and not the
    // first call's 6.
    EXPECT_EQ(LinesAddedBy(path.string(), [&] { append("second\r\nthird\n"); }), (Lengths{8, 6}));
    EXPECT_EQ(LinesAddedBy(path.string(), [] {}), Lengths{});
    std::filesystem::remove_all(folder);
}

}  // namespace
