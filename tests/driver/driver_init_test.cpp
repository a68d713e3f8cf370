/*
 * Drives the instrument's command text through Init and Connect against a recording driver, and
 * checks both the reply strings and the scratch log. The fixture points the module directory at
 * the recording driver's plug-in folder, so Init looks up a bare driver name in a subfolder of
 * drivers there. Each test sends its commands in order, because Connect only succeeds while an
 * earlier Init has left a driver loaded.
 */
#include <gtest/gtest.h>

#include "command/command_text.h"
#include "command/instrument.h"
#include "driver/driver_location.h"
#include "recording_driver_control.h"
#include "scratch_log.h"

namespace {

using Lines = std::vector<std::string>;

class DriverInitTest : public ::testing::Test {
protected:
    // This runs in the constructor body, so the folder is set before any test sends a command, and
    // it is the folder that Folder() expects in the log.
    DriverInitTest() { SetModuleDirectory(RecordingDriverControl::PluginFolder()); }

    std::string Reply(const std::string& text) { return FormatReply(instrument.Execute(text)); }
    std::string Folder() const {
        // A name that is not listed as a model of its own falls into the shared drivers/Palumo
        // subfolder, and "recording" is such a name.
        return RecordingDriverControl::PluginFolder() + platform::kPathSeparator + "drivers" +
               platform::kPathSeparator + "Palumo";
    }

    ScratchLog log;
    RecordingDriverControl driver;
    Instrument instrument;
};

TEST_F(DriverInitTest, LoadsTheNamedDriverFromTheCommonFolder) {
    // Only the first field names the driver. The second field, "ignored", plays no part in
    // loading.
    EXPECT_EQ(Reply("Init|recording|ignored|"), "OK");
    EXPECT_EQ(Reply("Connect|"), "OK|true");
    const std::string file = std::string("recording") + platform::kLibrarySuffix;
    EXPECT_EQ(log.Lines(),
              (Lines{"Parameters of Init|recording|ignored|",
                     "Loading driver \"" + file + "\" @ \"" + Folder() + "\"",
                     "Loading Driver success", "Parameters of Connect|", "Command Connect ()"}));
}

TEST_F(DriverInitTest, AMissingDriverIsReportedWithTheLoaderCodeAndUnloadsTheOldOne) {
    ASSERT_EQ(Reply("Init|recording|"), "OK");
    // The failed load also releases the driver loaded before it, so the next Connect finds no
    // driver.
    EXPECT_EQ(Reply("Init|C:\\elsewhere\\absent.dll|"),
              "ERROR|Error loading driver (\"absent\") on client [Error: 126]");
    EXPECT_EQ(Reply("Connect|"), "ERROR|No driver loaded");
    const Lines lines = log.Lines();
    ASSERT_GE(lines.size(), 7u);
    // The first Init logs three lines and the second Init logs its parameters and its loading
    // line, so the sixth line is the outcome of the failed load.
    EXPECT_EQ(lines[5], "Loading Driver error");
}

TEST_F(DriverInitTest, ADriverLackingAFunctionIsRefused) {
    // A driver that lacks a required function is refused with the loader's code and is not kept
    // half bound.
    EXPECT_EQ(Reply("Init|incomplete|"),
              "ERROR|Error loading driver (\"incomplete\") on client [Error: 127]");
    EXPECT_EQ(Reply("Connect|"), "ERROR|No driver loaded");
}

}  // namespace
