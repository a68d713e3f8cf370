// A whole server session on the simulated instrument, run through SimulationExecute as a local
// program runs it.
#include <gtest/gtest.h>

#include <sstream>

#include "plugin_library.h"
#include "scratch_log.h"

namespace {

// How many values a "GetSpectralDataAll" reply carries after its "OK|".
int SpectrumLength(const std::string& reply) {
    std::istringstream values(reply.substr(3));
    int count = 0;
    for (std::string value; std::getline(values, value, ';');) ++count;
    return count;
}

TEST(Session, MeasuresAndReadsSpectraOnTheSimulatedInstrument) {
    ScratchLog log;
    PluginLibrary plugin(PALUMO_PLUGIN_PATH);
    EXPECT_EQ(plugin.Execute("Init|sim|"), "OK");
    EXPECT_EQ(plugin.Execute("Measure|"), "OK|false");
    EXPECT_EQ(plugin.Execute("GetLastErrorString|"), "OK|Instrument not connected");
    EXPECT_EQ(plugin.Execute("Connect|"), "OK|true");
    EXPECT_EQ(plugin.Execute("CalibrateStep|white|"), "OK|true");
    EXPECT_EQ(plugin.Execute("GetCalProgress|"), "OK|50");
    EXPECT_EQ(plugin.Execute("CalibrateStep|black|"), "OK|true");
    EXPECT_EQ(plugin.Execute("SetOption|Sample|Red|"), "OK|true");
    EXPECT_EQ(plugin.Execute("Measure|"), "OK|true");
    EXPECT_EQ(plugin.Execute("GetSpectralData|0|30|"), "OK|84.81921");

    const std::string spectrum = plugin.Execute("GetSpectralDataAll|0|");
    ASSERT_EQ(spectrum.substr(0, 18), "OK|12.36;12.0187;1");
    EXPECT_EQ(SpectrumLength(spectrum), 31);
    EXPECT_EQ(spectrum.substr(spectrum.size() - 8), ";84.8192");
}

TEST(Session, OptionsCarryBarsBothWays) {
    ScratchLog log;
    PluginLibrary plugin(PALUMO_PLUGIN_PATH);
    ASSERT_EQ(plugin.Execute("Init|sim|"), "OK");
    EXPECT_EQ(plugin.Execute("GetAvailableSettings|"), "OK|Sample&vert;Aperture&vert;Label");
    EXPECT_EQ(plugin.Execute("GetSettingOptions|Sample|"), "OK|White|Black|Red|Blue|Silver");
    EXPECT_EQ(plugin.Execute("SetOption|Filter&vert;UV|on|"), "OK|true");
    EXPECT_EQ(plugin.Execute("GetOption|Filter&vert;UV|"), "OK|on");
    EXPECT_EQ(plugin.Execute("SetOption|Label|batch 7&vert;panel A|"), "OK|true");
    EXPECT_EQ(plugin.Execute("GetOption|Label|"), "OK|batch 7&vert;panel A");
    EXPECT_EQ(plugin.Execute("Execute|version|"), "OK|sim 1.0");
}

// The template driver for instrument makers, built from examples/driver-template, behind the
// plug-in.
TEST(Session, RunsOnTheDriverTemplate) {
    ScratchLog log;
    PluginLibrary plugin(PALUMO_PLUGIN_PATH);
    EXPECT_EQ(plugin.Execute("Init|template|"), "OK");
    EXPECT_EQ(plugin.Execute("Measure|"), "OK|false");
    EXPECT_EQ(plugin.Execute("GetLastErrorString|"), "OK|Instrument not connected");
    EXPECT_EQ(plugin.Execute("Connect|"), "OK|true");
    EXPECT_EQ(plugin.Execute("GetSerialNumber|"), "OK|TEMPLATE-0001");
    EXPECT_EQ(plugin.Execute("GetAngleValue|2|"), "OK|45as110");
    EXPECT_EQ(plugin.Execute("GetWavelengthValue|30|"), "OK|700");
    EXPECT_EQ(plugin.Execute("CalibrateStep|white|"), "OK|true");
    EXPECT_EQ(plugin.Execute("SetOption|Aperture|Small|"), "OK|true");
    EXPECT_EQ(plugin.Execute("GetOption|Aperture|"), "OK|Small");
    EXPECT_EQ(plugin.Execute("Measure|"), "OK|true");
    EXPECT_EQ(plugin.Execute("GetSpectralData|1|13|"), "OK|48");
    const std::string spectrum = plugin.Execute("GetSpectralDataAll|0|");
    EXPECT_EQ(spectrum.substr(0, 15), "OK|35.765;38.64");
    EXPECT_EQ(SpectrumLength(spectrum), 31);
    EXPECT_EQ(plugin.Execute("GetSampleData|2|30|"), "OK|15.28");
    EXPECT_EQ(plugin.Execute("SetLanguage|1031|"), "OK|true");
    EXPECT_EQ(plugin.Execute("GetAngleValue|3|"), "OK");
    EXPECT_EQ(plugin.Execute("GetLastErrorString|"), "OK|Index ausserhalb");
}

}  // namespace
