/*
 * Tests the floor helpers. WriteFloorLine appends bytes to a named file in the process's temporary
 * folder, which ScratchLog redirects. ParseFloorLines reads kinds separated by slashes, each a
 * list of line lengths separated by commas.
 */
#include "log_floor.h"

#include <gtest/gtest.h>

#include "floor_requests.h"

#include <filesystem>

#include "log/log_file.h"
#include "scratch_log.h"

namespace palumo::plugin {

namespace {

const char kFloorFile[] = "floor.log";

TEST(WriteFloorLine, AppendsTheLineInTheTemporaryFolderAndKeepsTheFileWithinTheLogsLimit) {
    const ScratchLog temporaryFolder;
    const std::filesystem::path path = std::filesystem::path(temporaryFolder.Folder()) / kFloorFile;
    const std::string line = "0123456789\n";

    ASSERT_TRUE(WriteFloorLine(kFloorFile, line.data(), line.size()));
    // Only the given count of bytes is written, here 4 with no line end, so the file grows to 11 +
    // 4 = 15 bytes.
    ASSERT_TRUE(WriteFloorLine(kFloorFile, line.data(), 4));
    EXPECT_EQ(std::filesystem::file_size(path), line.size() + 4);

    // Once the file has reached kLogSizeLimit, the next write starts it afresh, so it holds just
    // the 11 new bytes.
    std::filesystem::resize_file(path, kLogSizeLimit);
    ASSERT_TRUE(WriteFloorLine(kFloorFile, line.data(), line.size()));
    EXPECT_EQ(std::filesystem::file_size(path), line.size());
}

using Kinds = std::vector<std::vector<std::size_t>>;

TEST(ParseFloorLines, ReadsTheLengthsOfEachKindAndRefusesAnythingElse) {
    EXPECT_EQ(ParseFloorLines("35,60/40,21"), (Kinds{{35, 60}, {40, 21}}));
    EXPECT_EQ(ParseFloorLines("7"), (Kinds{{7}}));
    // An empty kind is kept as an empty list, so "7/" gives two kinds and "" one empty kind, yet
    // an empty length between commas is refused.
    EXPECT_EQ(ParseFloorLines("7/"), (Kinds{{7}, {}}));
    EXPECT_EQ(ParseFloorLines(""), (Kinds{{}}));
    for (const char* wrong : {"7,", ",7", "7,,8", "0", "x", "7;8", "1048577", "-3"}) {
        EXPECT_EQ(ParseFloorLines(wrong), std::nullopt) << wrong;
    }
}

}  // namespace

}  // namespace palumo::plugin
