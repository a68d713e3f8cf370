// The instrument commands as a server sees them: reply texts, parameter checks and the exact calls
// that reach a recording driver.
#include <gtest/gtest.h>

#include "command/command_text.h"
#include "command/instrument.h"
#include "driver/driver_location.h"
#include "recording_driver_control.h"
#include "scratch_log.h"

namespace palumo::plugin {

namespace {

// The text of boost::bad_lexical_cast, which a reply embeds when a parameter fails to convert.
const std::string kBadCast =
    "bad lexical cast: source type value could not be interpreted as target";

class InstrumentCommandsTest : public ::testing::Test {
protected:
    // Every test starts with the recording driver loaded through Init.
    InstrumentCommandsTest() {
        SetModuleDirectory(RecordingDriverControl::PluginFolder());
        EXPECT_EQ(Reply("Init|recording|"), "OK");
        // Emptying the record after Init leaves Calls() with only the test's own driver calls.
        driver.Reset();
    }

    std::string Reply(const std::string& text) { return FormatReply(instrument.Execute(text)); }
    // The reply for a parameter that fails to convert, naming the command.
    std::string ConversionError(const std::string& command) {
        return "ERROR|Error executing command \"" + command + "\" (" + kBadCast + ")";
    }

    ScratchLog log;
    RecordingDriverControl driver;
    Instrument instrument;
};

TEST_F(InstrumentCommandsTest, FlagsCountsAndTextsBecomeReplyValues) {
    driver.SetAnswer("Connect", "false");
    driver.SetAnswer("GetLastErrorCode", "-5");
    driver.SetAnswer("GetCalProgress", "40");
    driver.SetAnswer("GetWavelengthValue", "430");
    driver.SetAnswer("GetCalSteps", "white|black");
    // An answer of "<null>" ends as an empty value, so GetSerialNumber replies a bare "OK".
    driver.SetAnswer("GetSerialNum", "<null>");
    EXPECT_EQ(Reply("Connect|"), "OK|false");
    // Calibrate takes no parameter, so the text needs no closing bar, and a function with no
    // answer set still replies "true".
    EXPECT_EQ(Reply("Calibrate"), "OK|true");
    EXPECT_EQ(Reply("GetLastErrorCode|"), "OK|-5");
    EXPECT_EQ(Reply("GetCalProgress|"), "OK|40");
    EXPECT_EQ(Reply("GetWavelengthValue|3|"), "OK|430");
    // A count with no answer set replies "0".
    EXPECT_EQ(Reply("GetAngles|"), "OK|0");
    // The bars in GetCalSteps' answer reach the reply unescaped.
    EXPECT_EQ(Reply("GetCalSteps|"), "OK|white|black");
    EXPECT_EQ(Reply("GetSerialNumber|"), "OK");
    EXPECT_EQ(driver.Calls(),
              "Connect()\nCalibrate()\nGetLastErrorCode()\nGetCalProgress()\n"
              "GetWavelengthValue(3)\nGetAngles()\nGetCalSteps()\nGetSerialNum()\n");
}

TEST_F(InstrumentCommandsTest, EveryCommandReachesItsOwnDriverFunction) {
    // Parameters beyond those a command uses are dropped, as for "GetCalMode|x|". "+2" is read as
    // 2. GetOption and SetOption turn "&vert;" into "|" before the call, while Execute and
    // GetSettingOptions pass it on as written.
    const char* const commands[][2] = {
        {"Connect|", "Connect()"},
        {"Disconnect|", "Disconnect()"},
        {"IsConnected|", "IsConnected()"},
        {"SetLanguage|1031|", "SetLanguage(1031)"},
        {"GetSerialNumber|", "GetSerialNum()"},
        {"GetLastErrorCode|", "GetLastErrorCode()"},
        {"GetLastErrorString|", "GetLastErrorString()"},
        {"Execute|a&vert;b|c|", "Execute(a&vert;b)"},
        {"Calibrate|", "Calibrate()"},
        {"GetCalStatus|", "GetCalStatus()"},
        {"GetCalSteps|", "GetCalSteps()"},
        {"GetCalMode|", "GetCalMode()"},
        {"GetCalMode|x|", "GetCalMode()"},
        {"CalibrateStep||", "CalibrateStep()"},
        {"GetCalProgress|", "GetCalProgress()"},
        {"AbortCalibration|", "AbortCalibration()"},
        {"Measure|", "Measure()"},
        {"IsDataReady|", "IsDataReady()"},
        {"GetAngles|", "GetAngles()"},
        {"GetWavelengths|", "GetWavelengths()"},
        {"GetAngleValue|-1|", "GetAngleValue(-1)"},
        {"GetWavelengthValue|+2|", "GetWavelengthValue(2)"},
        {"GetSpectralData|0|5|", "GetSpectralData(0,5)"},
        {"ClearSamples|", "ClearSamples()"},
        {"GetSampleCount|", "GetSampleCount()"},
        {"SetCurrentSample|7|", "SetCurrentSample(7)"},
        {"GetSampleData|1|2|", "GetSampleData(1,2)"},
        {"Configure|", "Configure()"},
        {"GetAvailableSettings|", "GetAvailableSettings()"},
        {"GetSettingOptions|a&vert;b|", "GetSettingOptions(a&vert;b)"},
        {"GetOption|a&vert;b|", "GetOption(a|b)"},
        {"SetOption|Mode&vert;Fast|1|", "SetOption(Mode|Fast,1)"},
        {"SetOption|Mode||", "SetOption(Mode,)"},
    };
    for (const auto& command : commands) {
        // A reset before each command makes Calls() hold that command's calls alone.
        driver.Reset();
        Reply(command[0]);
        EXPECT_EQ(driver.Calls(), std::string(command[1]) + "\n") << command[0];
    }
}

TEST_F(InstrumentCommandsTest, TooFewParametersNeverReachTheDriver) {
    // A parameter counts only when a bar closes it, so "SetLanguage|1031" still lacks its one
    // parameter.
    for (const char* command :
         {"SetLanguage", "SetLanguage|1031", "Execute|", "CalibrateStep|", "GetAngleValue|",
          "GetWavelengthValue|", "GetSpectralData|0|", "GetSpectralDataAll|", "SetCurrentSample|",
          "GetSampleData|1|", "GetSettingOptions|", "GetOption|", "SetOption|Mode|"}) {
        EXPECT_EQ(Reply(command), "ERROR|Missing parameter") << command;
    }
    // A single check after the loop shows that none of the refused commands called the driver.
    EXPECT_EQ(driver.Calls(), "");
}

TEST_F(InstrumentCommandsTest, ABadNumberFailsBeforeAnyDriverCall) {
    // 65536 does not fit the sixteen bits that SetLanguage converts to.
    EXPECT_EQ(Reply("SetLanguage|65536|"), ConversionError("SetLanguage"));
    EXPECT_EQ(Reply("SetLanguage|en|"), ConversionError("SetLanguage"));
    EXPECT_EQ(Reply("GetSpectralData|0|x|"), ConversionError("GetSpectralData"));
    EXPECT_EQ(Reply("GetSampleData|x|0|"), ConversionError("GetSampleData"));
    EXPECT_EQ(Reply("GetSpectralDataAll|x|"), ConversionError("GetSpectralDataAll"));
    EXPECT_EQ(driver.Calls(), "");
}

TEST_F(InstrumentCommandsTest, SpectralValuesHaveSevenDigitsAndWholeSpectraSix) {
    driver.SetAnswer("GetSpectralData", "12.3456789");
    // A single value is written with seven significant digits.
    EXPECT_EQ(Reply("GetSpectralData|0|5|"), "OK|12.34568");

    driver.Reset();
    driver.SetAnswer("GetSpectralData", "12.3456789");
    // GetSpectralDataAll calls GetSpectralData for wavelengths 0 through 30, 31 calls in all, and
    // joins the answers with ";" at six digits each.
    std::string expected = "OK|12.3457";
    std::string calls = "GetSpectralData(2,0)\n";
    for (int wavelength = 1; wavelength < 31; ++wavelength) {
        expected += ";12.3457";
        calls += "GetSpectralData(2," + std::to_string(wavelength) + ")\n";
    }
    EXPECT_EQ(Reply("GetSpectralDataAll|2|"), expected);
    EXPECT_EQ(driver.Calls(), calls);
}

TEST_F(InstrumentCommandsTest, OptionTextsEscapeBarsWherePromised) {
    driver.SetAnswer("GetOption", "x|y");
    driver.SetAnswer("GetAvailableSettings", "A|B|C");
    driver.SetAnswer("GetSettingOptions", "1|2");
    driver.SetAnswer("Execute", "a|b");
    // GetOption and GetAvailableSettings escape bars in the driver's answer, while
    // GetSettingOptions and Execute pass them through.
    EXPECT_EQ(Reply("GetOption|a&vert;b|"), "OK|x&vert;y");
    EXPECT_EQ(Reply("GetAvailableSettings|"), "OK|A&vert;B&vert;C");
    EXPECT_EQ(Reply("GetSettingOptions|A|"), "OK|1|2");
    EXPECT_EQ(Reply("Execute|q|"), "OK|a|b");
    driver.SetAnswer("GetOption", "");
    // An empty option value gives a bare "OK".
    EXPECT_EQ(Reply("GetOption|a|"), "OK");
}

}  // namespace

}  // namespace palumo::plugin
