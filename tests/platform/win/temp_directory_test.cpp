/*
 * Checks the temporary folder chosen from a query's reported length and text: the text when the
 * length is 8 or 260, and drive c: when it is 0 or 261.
 */
#include <gtest/gtest.h>

#include "platform/win/temp_directory.h"

namespace palumo::plugin {

namespace {

TEST(TempDirectory, IsTheReportedFolderOrDriveCWhenTheQueryFailed) {
    EXPECT_EQ(platform::TempDirectoryFromQuery(8, "T:\\Temp\\"), "T:\\Temp\\");
    EXPECT_EQ(platform::TempDirectoryFromQuery(260, "T:\\Temp\\"), "T:\\Temp\\");
    EXPECT_EQ(platform::TempDirectoryFromQuery(0, ""), "c:");
    EXPECT_EQ(platform::TempDirectoryFromQuery(261, "garbage"), "c:");
}

}  // namespace

}  // namespace palumo::plugin
