#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "log/log.h"
#include "log/log_file.h"
#include "scratch_log.h"

namespace palumo::plugin {

namespace {

// Windows moves no file that another process holds open, and deny-none sharing lets any reader
// hold the log: at its limit the log is emptied rather than left to grow.
TEST(LogFile, HeldOpenElsewhereAtItsLimitIsEmptiedInsteadOfMoved) {
    ScratchLog log;
    Log("first");
    std::filesystem::resize_file(log.Path(), kLogSizeLimit);
    {
        std::ifstream reader(log.Path());
        ASSERT_TRUE(reader.is_open());
        Log("next");
    }
    EXPECT_FALSE(std::filesystem::exists(log.Folder() + "/PalumoClientDriver.log.1"));
    EXPECT_EQ(
        log.Lines(),
        (std::vector<std::string>{
            "Log emptied at its size limit: it could not be moved to PalumoClientDriver.log.1",
            "next"}));
}

}  // namespace

}  // namespace palumo::plugin
