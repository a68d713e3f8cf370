#include <gtest/gtest.h>

#include <cstring>
#include <utility>

#include "log/log.h"
#include "log/log_file.h"
#include "log/log_text.h"
#include "scratch_log.h"

namespace palumo::plugin {

namespace {

using namespace std::string_literals;
using Lines = std::vector<std::string>;

std::string Written(const platform::LocalTime* stamp, std::string_view text) {
    const LogLine line(stamp, &text, 1);
    return std::string(line.Data(), line.Size());
}

TEST(LogLine, TheStampIsDayMonthYearHourMinuteSecondZeroPaddedAndTwoBlanks) {
    const platform::LocalTime newYear{2027, 1, 1, 0, 0, 5};
    const platform::LocalTime widest{4294967295u, 4294967295u, 4294967295u,
                                     4294967295u, 4294967295u, 4294967295u};
    EXPECT_EQ(Written(&newYear, "a"), "01.01.2027 - 00:00:05  a"s + kLineEnd);
    EXPECT_EQ(Written(nullptr, ""), kLineEnd);
    // Fields wider than a real date never cut the text short.
    const std::string longest(kLogTextLimit, '\n');
    const std::string widestStamp =
        "4294967295.4294967295.4294967295 - 4294967295:4294967295:4294967295  ";
    std::string escaped;
    for (std::size_t count = 0; count < kLogTextLimit; ++count) escaped += "\\n";
    EXPECT_EQ(Written(&widest, longest + "x"),
              widestStamp + escaped + " [... 4097 bytes in all]" + kLineEnd);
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

// A terminal that shows the log must not act on a server's request: no byte it acts on is written
// as itself. NUL and TAB stay, as do the bytes above DEL and the backslash, so that lines without
// such bytes, Windows paths among them, read as they always have.
TEST(LogLine, ControlBytesAreWrittenAsEscapesAndEverythingElseAsItIs) {
    const std::pair<std::string, std::string> cases[] = {
        {"\x1B[2J\x1B]0;title\a", "\\x1B[2J\\x1B]0;title\\x07"},
        {"a\bc\x7F", "a\\x08c\\x7F"},
        {"\x01\x0B\x0C\x0E\x1F", "\\x01\\x0B\\x0C\\x0E\\x1F"},
        {"\r\n", "\\r\\n"},
        {"tab\tand nul\0"s, "tab\tand nul\0"s},
        {"\x80\x9B\xE9\xFF", "\x80\x9B\xE9\xFF"},
        {"C:\\Program Files\\drivers\\Palumo\\", "C:\\Program Files\\drivers\\Palumo\\"},
        {"C:\\users\\root\\x", "C:\\users\\root\\x"},
        {"\\\x1B\\\t", "\\\\x1B\\\t"},
    };
    for (const auto& [text, written] : cases)
        EXPECT_EQ(Written(nullptr, text), written + kLineEnd) << text;
}

// Every text of up to three bytes of the kinds the escapes are made of is written without a byte
// that breaks the line or drives a terminal.
TEST(LogLine, NoTextWritesALineBreakOrAnEscapeByte) {
    const std::string alphabet = "\\rnx1B\r\n\x1B\t"s + '\0';
    const std::size_t longest = 3;
    std::vector<std::string> texts{""};
    for (std::size_t shorter = 0, length = 0; length < longest; ++length) {
        const std::size_t end = texts.size();
        for (; shorter < end; ++shorter) {
            for (const char byte : alphabet) texts.push_back(texts[shorter] + byte);
        }
    }
    for (const std::string& text : texts) {
        std::string written = Written(nullptr, text);
        written.resize(written.size() - std::strlen(kLineEnd));
        EXPECT_EQ(written.find_first_of("\r\n\x1B"), std::string::npos) << written;
    }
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

// Long requests are logged in pieces to spare a copy; the line must not show it.
TEST(Log, PiecesAreWrittenAsTheirJoinedText) {
    ScratchLog log;
    const std::string full(kLogTextLimit, 'x');
    const std::vector<LogPieces> cases{{"Parameters of ", "a|\r\n"},
                                       {"a", "", "b"},
                                       {},
                                       {"head ", full, " tail"},
                                       {full, "\n"},
                                       {std::string_view(full).substr(1), "\n", "y"},
                                       {"a\\", "n"},
                                       {"a\\", "", "\\"},
                                       {"\\", "b"},
                                       {std::string_view(full).substr(1), "\\", "n"}};
    for (const LogPieces& pieces : cases) {
        std::string joined;
        for (const std::string_view piece : pieces) joined += piece;
        Log(joined);
        LogJoined(pieces);
    }
    const Lines lines = log.Lines();
    ASSERT_EQ(lines.size(), 2 * cases.size());
    for (std::size_t line = 0; line < lines.size(); line += 2)
        EXPECT_EQ(lines[line + 1], lines[line]);
}

}  // namespace

}  // namespace palumo::plugin
