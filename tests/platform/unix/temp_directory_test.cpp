#include <gtest/gtest.h>

#include "platform/unix/temp_directory.h"

namespace {

TEST(TempDirectory, IsTmpdirUnlessItIsUnsetOrEmpty) {
    EXPECT_EQ(platform::TempDirectoryFromEnvironment("/var/scratch"), "/var/scratch");
    EXPECT_EQ(platform::TempDirectoryFromEnvironment(""), "/tmp");
    EXPECT_EQ(platform::TempDirectoryFromEnvironment(nullptr), "/tmp");
}

}  // namespace
