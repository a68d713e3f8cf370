#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "log/log.h"
#include "scratch_log.h"

namespace {

std::string Read(const std::string& path) {
    std::ifstream file(path);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

TEST(LogFile, IsPrivateToTheUser) {
    ScratchLog log;
    Log("line");
    struct stat status {};
    ASSERT_EQ(stat(log.Path().c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
}

TEST(LogFile, IsNeverWrittenThroughASymbolicLink) {
    // Another user of a shared /tmp plants a link to a file of theirs choosing.
    ScratchLog log;
    const std::string victim = log.Folder() + "/victim";
    std::ofstream(victim) << "precious";
    ASSERT_EQ(symlink(victim.c_str(), log.Path().c_str()), 0);

    Log("line");
    EXPECT_EQ(Read(victim), "precious");
    EXPECT_EQ(platform::OpenLogFile(log.Path(), true), nullptr);
}

}  // namespace
