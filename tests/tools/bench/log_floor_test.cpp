#include "log_floor.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "log/log_file.h"
#include "scratch_log.h"

namespace {

const char kFloorFile[] = "floor.log";

TEST(WriteFloorLine, AppendsTheLineInTheTemporaryFolderAndKeepsTheFileWithinTheLogsLimit) {
    const ScratchLog temporaryFolder;
    const std::filesystem::path path = std::filesystem::path(temporaryFolder.Folder()) / kFloorFile;
    const std::string line = "0123456789\n";

    ASSERT_TRUE(WriteFloorLine(kFloorFile, line.data(), line.size()));
    ASSERT_TRUE(WriteFloorLine(kFloorFile, line.data(), 4));
    EXPECT_EQ(std::filesystem::file_size(path), line.size() + 4);

    std::filesystem::resize_file(path, kLogSizeLimit);
    ASSERT_TRUE(WriteFloorLine(kFloorFile, line.data(), line.size()));
    EXPECT_EQ(std::filesystem::file_size(path), line.size());
}

}  // namespace
