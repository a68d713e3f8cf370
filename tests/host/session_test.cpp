// A whole server session on the simulated instrument, run through SimulationExecute as a local
// program runs it.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "plugin_library.h"
#include "scratch_log.h"

namespace {

// How many values a "GetSpectralDataAll" reply carries after its "OK|".
int SpectrumLength(const std::string& reply) {
    // substr(3) skips "OK|". Each ';'-separated value counts, empty ones included, so "1;;2" gives
    // 3, while a trailing ';' adds nothing, since getline then stops at the end.
    std::istringstream values(reply.substr(3));
    int count = 0;
    for (std::string value; std::getline(values, value, ';');) ++count;
    return count;
}

using Exchanges = std::vector<std::pair<std::string, std::string>>;

// Sends each command in turn and expects its reply.
void ExpectReplies(const PluginLibrary& plugin, const Exchanges& exchanges) {
    // Each failure names its command. Because EXPECT does not stop the test, every later command
    // still runs.
    for (const auto& [command, reply] : exchanges) {
        EXPECT_EQ(plugin.Execute(command), reply) << command;
    }
}

TEST(Session, MeasuresAndReadsSpectraOnTheSimulatedInstrument) {
    ScratchLog log;
    PluginLibrary plugin(PALUMO_PLUGIN_PATH);
    // Measure before Connect answers OK|false and leaves the error text read next. The session
    // then connects and reads progress 50 between the white and black calibration steps. It then
    // picks a sample and measures.
    ExpectReplies(plugin, {{"Init|sim|", "OK"},
                           {"Measure|", "OK|false"},
                           {"GetLastErrorString|", "OK|Instrument not connected"},
                           {"Connect|", "OK|true"},
                           {"CalibrateStep|white|", "OK|true"},
                           {"GetCalProgress|", "OK|50"},
                           {"CalibrateStep|black|", "OK|true"},
                           {"SetOption|Sample|Red|", "OK|true"},
                           {"Measure|", "OK|true"},
                           {"GetSpectralData|0|30|", "OK|84.81921"}});

    // The whole spectrum is checked by its head, its count of 31 values and its tail. The tail is
    // the value at index 30 read above, 84.81921, written here as 84.8192.
    const std::string spectrum = plugin.Execute("GetSpectralDataAll|0|");
    ASSERT_EQ(spectrum.substr(0, 18), "OK|12.36;12.0187;1");
    EXPECT_EQ(SpectrumLength(spectrum), 31);
    EXPECT_EQ(spectrum.substr(spectrum.size() - 8), ";84.8192");
}

TEST(Session, OptionsCarryBarsBothWays) {
    ScratchLog log;
    PluginLibrary plugin(PALUMO_PLUGIN_PATH);
    ASSERT_EQ(plugin.Execute("Init|sim|"), "OK");
    // A bar separates a command's fields, so a bar inside a setting name, an option or a value
    // travels as &vert;, and replies keep it in that form.
    ExpectReplies(plugin, {{"GetAvailableSettings|", "OK|Sample&vert;Aperture&vert;Label"},
                           {"GetSettingOptions|Sample|", "OK|White|Black|Red|Blue|Silver"},
                           {"SetOption|Filter&vert;UV|on|", "OK|true"},
                           {"GetOption|Filter&vert;UV|", "OK|on"},
                           {"SetOption|Label|batch 7&vert;panel A|", "OK|true"},
                           {"GetOption|Label|", "OK|batch 7&vert;panel A"},
                           {"Execute|version|", "OK|sim 1.0"}});
}

// The template driver for instrument makers, built from examples/driver-template, behind the
// plug-in.
TEST(Session, RunsOnTheDriverTemplate) {
    ScratchLog log;
    PluginLibrary plugin(PALUMO_PLUGIN_PATH);
    // The same steps run against the template driver. After SetLanguage, GetAngleValue|3| answers
    // a bare OK, and the error text it leaves is read back in the language just set.
    ExpectReplies(plugin, {{"Init|template|", "OK"},
                           {"Measure|", "OK|false"},
                           {"GetLastErrorString|", "OK|Instrument not connected"},
                           {"Connect|", "OK|true"},
                           {"GetSerialNumber|", "OK|TEMPLATE-0001"},
                           {"GetAngleValue|2|", "OK|45as110"},
                           {"GetWavelengthValue|30|", "OK|700"},
                           {"CalibrateStep|white|", "OK|true"},
                           {"SetOption|Aperture|Small|", "OK|true"},
                           {"GetOption|Aperture|", "OK|Small"},
                           {"Measure|", "OK|true"},
                           {"GetSpectralData|1|13|", "OK|48"},
                           {"GetSampleData|2|30|", "OK|15.28"},
                           {"SetLanguage|1031|", "OK|true"},
                           {"GetAngleValue|3|", "OK"},
                           {"GetLastErrorString|", "OK|Index ausserhalb"}});

    // Only the head and the count of 31 are checked for this driver's spectrum.
    const std::string spectrum = plugin.Execute("GetSpectralDataAll|0|");
    EXPECT_EQ(spectrum.substr(0, 15), "OK|35.765;38.64");
    EXPECT_EQ(SpectrumLength(spectrum), 31);
}

}  // namespace
