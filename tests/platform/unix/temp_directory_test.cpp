/*
 * Checks the order in which the temporary folder is chosen from two environment values: the first
 * when it is non-empty, then the second, and /tmp when both are empty or null.
 */
#include <gtest/gtest.h>

#include "platform/unix/temp_directory.h"

namespace palumo::plugin {

namespace {

TEST(TempDirectory, IsTmpdirThenTheUsersRuntimeFolderThenTmp) {
    EXPECT_EQ(platform::TempDirectoryFromEnvironment("/var/scratch", "/run/user/1000"),
              "/var/scratch");
    // An empty first value counts as unset, just like the null on the next line.
    EXPECT_EQ(platform::TempDirectoryFromEnvironment("", "/run/user/1000"), "/run/user/1000");
    EXPECT_EQ(platform::TempDirectoryFromEnvironment(nullptr, "/run/user/1000"), "/run/user/1000");
    EXPECT_EQ(platform::TempDirectoryFromEnvironment(nullptr, ""), "/tmp");
    EXPECT_EQ(platform::TempDirectoryFromEnvironment("", nullptr), "/tmp");
}

}  // namespace

}  // namespace palumo::plugin
