#include <gtest/gtest.h>

#include <sstream>

#include "log/log.h"
#include "scratch_log.h"

namespace {

using namespace std::string_literals;

TEST(LogLine, IsTimeStampTwoBlanksTextAndLineEnd) {
    std::ostringstream line;
    WriteLogLine(line, {2027, 1, 1, 0, 0, 5}, "Init");
    EXPECT_EQ(line.str(), "01.01.2027 - 00:00:05  Init\n");

    std::ostringstream wide;
    WriteLogLine(wide, {12345, 12, 31, 23, 59, 59}, "");
    EXPECT_EQ(wide.str(), "31.12.12345 - 23:59:59  \n");
}

TEST(LogLine, KeepsTheTextByteForByte) {
    std::ostringstream line;
    WriteLogLine(line, {2026, 7, 12, 9, 5, 3}, "a\nb\0c"s);
    EXPECT_EQ(line.str(), "12.07.2026 - 09:05:03  a\nb\0c\n"s);
}

TEST(LogFilePath, AppendsTheFileNameWithASeparatorWhateverTheFolderEndsIn) {
    const std::string separator(1, platform::kPathSeparator);
    EXPECT_EQ(LogFilePathIn("T:\\Temp\\"), "T:\\Temp\\" + separator + "PalumoClientDriver.log");
    EXPECT_EQ(LogFilePathIn("c:"), "c:" + separator + "PalumoClientDriver.log");
}

TEST(Log, AppendsOneStampedLinePerCall) {
    ScratchLog log;
    Log("first");
    Log("");
    Log("second");
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"first", "", "second"}));
    EXPECT_EQ(log.Contents().substr(23, 5 + std::string(kLineEnd).size()),
              std::string("first") + kLineEnd);
}

TEST(Log, ALineThatCannotBeWrittenIsDroppedQuietly) {
    ScratchLog log;
    SetTempFolderForProcess(log.Folder() + "/missing/folder");
    EXPECT_NO_THROW(Log("lost"));
    LogBare("lost too");
    SetTempFolderForProcess(log.Folder());
    Log("kept");
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"kept"}));
}

TEST(Log, BareLinesCarryNoTimeStamp) {
    ScratchLog log;
    LogBare("Virtual channel init successful");
    EXPECT_EQ(log.Contents(), std::string("Virtual channel init successful") + kLineEnd);
}

}  // namespace
