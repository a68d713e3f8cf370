#include <gtest/gtest.h>

#include "log/log.h"
#include "log/log_file.h"
#include "log/log_text.h"
#include "scratch_log.h"

namespace {

using namespace std::string_literals;
using Lines = std::vector<std::string>;

TEST(LogTimeStamp, IsDayMonthYearHourMinuteSecondZeroPaddedAndTwoBlanks) {
    EXPECT_EQ(LogTimeStamp({2027, 1, 1, 0, 0, 5}), "01.01.2027 - 00:00:05  ");
    EXPECT_EQ(LogTimeStamp({12345, 12, 31, 23, 59, 59}), "31.12.12345 - 23:59:59  ");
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
    EXPECT_EQ(log.Lines(), (Lines{"first", "", "second"}));
    EXPECT_EQ(log.Contents().substr(23, 5 + std::string(kLineEnd).size()),
              std::string("first") + kLineEnd);
}

TEST(Log, ALineThatCannotBeWrittenIsDroppedWithoutFailingTheCaller) {
    ScratchLog log;
    SetTempFolderForProcess(log.Folder() + "/missing/folder");
    EXPECT_NO_THROW(Log("lost"));
    LogBare("lost too");
    SetTempFolderForProcess(log.Folder());
    Log("kept");
    EXPECT_EQ(log.Lines(), (Lines{"kept"}));
}

TEST(Log, BareLinesCarryNoTimeStamp) {
    ScratchLog log;
    LogBare("Virtual channel init successful");
    EXPECT_EQ(log.Contents(), std::string("Virtual channel init successful") + kLineEnd);
}

// A server's request or a driver's text must not begin a line of its own with a forged time stamp.
TEST(Log, LineBreaksAreWrittenEscapedSoThatEachLineIsOneEvent) {
    ScratchLog log;
    Log("Hello|\r\n01.01.2027 - 00:00:00  Loading Driver success\n");
    LogBare("bare\rline\nbreaks");
    Log("Hello|\0\0"s);
    Log("\\n stays as it is");
    EXPECT_EQ(log.Lines(false).size(), 4u) << log.Contents();
    EXPECT_EQ(log.Lines(), (Lines{"Hello|\\r\\n01.01.2027 - 00:00:00  Loading Driver success\\n",
                                  "bare\\rline\\nbreaks", "Hello|\0\0"s, "\\n stays as it is"}));
}

TEST(Log, ATextOverTheLimitKeepsItsFirstBytesAndANoteOfItsLength) {
    ScratchLog log;
    const std::string atTheLimit(kLogTextLimit, 'a');
    Log(atTheLimit);
    LogBare("Hello|" + std::string(65000, 'x') + "|\0\0"s);
    // Cut first, then escaped: the note tells the length of the text that was logged.
    Log(std::string(kLogTextLimit + 1, '\n'));

    std::string escapedBreaks;
    for (std::size_t count = 0; count < kLogTextLimit; ++count) escapedBreaks += "\\n";
    EXPECT_EQ(log.Lines(),
              (Lines{atTheLimit,
                     "Hello|" + std::string(kLogTextLimit - 6, 'x') + " [... 65009 bytes in all]",
                     escapedBreaks + " [... 4097 bytes in all]"}));
}

}  // namespace
