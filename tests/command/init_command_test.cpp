/*
 * Tests the Init command against drivers found under the module directory. A loaded driver answers
 * Connect. A failed load leaves no driver. A refused name leaves the previous driver in place. A
 * driver missing a function is refused with its own code. Each case is checked through the reply
 * texts and the log lines.
 */
#include <gtest/gtest.h>

#include "command/command_text.h"
#include "command/instrument.h"
#include "driver/driver_location.h"
#include "recording_driver_control.h"
#include "scratch_log.h"

namespace palumo::plugin {

namespace {

using Lines = std::vector<std::string>;

class InitCommandTest : public ::testing::Test {
protected:
    // Init looks for drivers under this directory, so each test points it at the recording
    // driver's plug-in folder.
    InitCommandTest() { SetModuleDirectory(RecordingDriverControl::PluginFolder()); }

    std::string Reply(const std::string& text) { return FormatReply(instrument.Execute(text)); }
    std::string Folder() const {
        // The folder that the load log names: drivers, then Palumo, below the plug-in folder.
        return RecordingDriverControl::PluginFolder() + platform::kPathSeparator + "drivers" +
               platform::kPathSeparator + "Palumo";
    }

    ScratchLog log;
    RecordingDriverControl driver;
    Instrument instrument;
};

TEST_F(InitCommandTest, LoadsTheNamedDriverFromTheCommonFolder) {
    // Only the first parameter names the driver; the later one is not used.
    EXPECT_EQ(Reply("Init|recording|ignored|"), "OK");
    EXPECT_EQ(Reply("Connect|"), "OK|true");
    // The bare name gets the platform's library suffix before it is looked up.
    const std::string file = std::string("recording") + platform::kLibrarySuffix;
    EXPECT_EQ(log.Lines(),
              (Lines{"Parameters of Init|recording|ignored|",
                     "Loading driver \"" + file + "\" @ \"" + Folder() + "\"",
                     "Loading Driver success", "Parameters of Connect|", "Command Connect ()"}));
}

TEST_F(InitCommandTest, AMissingDriverIsReportedWithTheLoaderCodeAndUnloadsTheOldOne) {
    ASSERT_EQ(Reply("Init|recording|"), "OK");
    // The reply names the driver without its folder or ".dll", together with the loader's error
    // code.
    EXPECT_EQ(Reply("Init|C:\\elsewhere\\absent.dll|"),
              "ERROR|Error loading driver (\"absent\") on client [Error: 126]");
    // The failed Init also dropped the driver that the first Init loaded.
    EXPECT_EQ(Reply("Connect|"), "ERROR|No driver loaded");
    const Lines lines = log.Lines();
    ASSERT_GE(lines.size(), 7u);
    EXPECT_EQ(lines[5], "Loading Driver error");
    // The loader's or the system's words on the cause, before the next request.
    EXPECT_EQ(lines[6].rfind("Parameters of", 0), std::string::npos) << lines[6];
}

TEST_F(InitCommandTest, AnInvalidNameIsRefusedAndTheLoadedDriverKept) {
    // Each parameter with the driver name the refusal logs.
    const std::pair<std::string, std::string> refused[] = {
        {"Z:cwdcanary", "Z:cwdcanary"},
        {"D:\\elsewhere\\C:rootcanary.dll", "C:rootcanary"},
        {"sim:stream", "sim:stream"},
        {"CON", "CON"},
        {"nul.txt", "nul"},
        {"folder/lpt1.dll", "lpt1"},
        {"a<b", "a<b"},
        {"a\001b", "a\\x01b"}};
    ASSERT_EQ(Reply("Init|recording|"), "OK");
    // Later lines belong to the refused Inits only, so the check below starts at this count.
    const std::size_t linesOfTheLoad = log.Lines().size();
    Lines expectedRefusals;
    for (const auto& [parameter, name] : refused) {
        EXPECT_EQ(Reply("Init|" + parameter + "|"), "ERROR|Invalid driver name") << parameter;
        expectedRefusals.push_back("! Invalid driver name \"" + name + "\"");
    }
    // The driver loaded before the refusals still answers.
    EXPECT_EQ(Reply("Connect|"), "OK|true");

    Lines refusals;
    const Lines lines = log.Lines();
    for (auto line = lines.begin() + linesOfTheLoad; line != lines.end(); ++line) {
        if (line->compare(0, 2, "! ") == 0) refusals.push_back(*line);
        // No "Loading " line means that a refused name never reached the loader.
        EXPECT_NE(line->compare(0, 8, "Loading "), 0) << *line;
    }
    EXPECT_EQ(refusals, expectedRefusals);
}

TEST_F(InitCommandTest, ADriverLackingAFunctionIsRefusedAndTheLogNamesIt) {
    EXPECT_EQ(Reply("Init|incomplete|"),
              "ERROR|Error loading driver (\"incomplete\") on client [Error: 127]");
    EXPECT_EQ(Reply("Connect|"), "ERROR|No driver loaded");
    const Lines lines = log.Lines();
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[2], "Loading Driver error");
    // A missing function gets code 127, and the log names the function.
    EXPECT_EQ(lines[3], "! Driver function \"Execute\" not found");
}

}  // namespace

}  // namespace palumo::plugin
