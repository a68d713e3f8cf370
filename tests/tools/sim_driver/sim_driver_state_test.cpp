// What the sim reports without measuring: geometry, identity, errors and their language,
// settings, and its free text commands.
#include <chrono>
#include <string>
#include <utility>

#include "sim_driver_fixture.h"

namespace {

using SimDriverState = SimDriverTest;

// The geometry and identity are readable before connecting, and Configure succeeds with error 0.
TEST_F(SimDriverState, ReportsFiveAnglesAndThirtyOneWavelengthsFrom400To700Nanometres) {
    ASSERT_EQ(sim.GetAngles(), 5);
    std::string angles;
    // Joined with a trailing space, so one comparison checks all five names and their order.
    for (int index = 0; index < 5; ++index) angles += std::string(sim.GetAngleValue(index)) + " ";
    EXPECT_EQ(angles, "45as15 45as25 45as45 45as75 45as110 ");
    ASSERT_EQ(sim.GetWavelengths(), 31);
    for (int index = 0; index < 31; ++index) {
        EXPECT_EQ(sim.GetWavelengthValue(index), 400 + 10 * index);
    }
    EXPECT_STREQ(sim.GetSerialNum(), "SIM-0001");
    EXPECT_TRUE(sim.Configure());
    ExpectLastError(0);
}

// Out of range, the angle name is "" and the wavelength -1, each with error 3.
TEST_F(SimDriverState, IndicesOutsideTheGeometryAreRefusedWithError3) {
    EXPECT_STREQ(sim.GetAngleValue(5), "");
    ExpectLastError(3);
    EXPECT_STREQ(sim.GetAngleValue(-1), "");
    ExpectLastError(3);
    EXPECT_EQ(sim.GetWavelengthValue(31), -1);
    ExpectLastError(3);
    ConnectAndCalibrate();
    ASSERT_TRUE(sim.Measure());
    // Pairs of angle and wavelength index: each one out of range on its own, then a negative
    // angle; both the spectral and the sample reader refuse each with error 3.
    for (const auto& pair : {std::make_pair(5, 0), std::make_pair(0, 31), std::make_pair(-1, 0)}) {
        EXPECT_EQ(sim.GetSpectralData(pair.first, pair.second), -1.0f);
        ExpectLastError(3);
        EXPECT_EQ(sim.GetSampleData(pair.first, pair.second), -1.0f);
        ExpectLastError(3);
    }
}

TEST_F(SimDriverState, ErrorTextsFollowTheLanguageAndReadingThemKeepsTheError) {
    EXPECT_FALSE(sim.Measure());
    ExpectLastError(1);
    // Reading the text leaves the error code as it was.
    EXPECT_STREQ(sim.GetLastErrorString(), "Instrument not connected");
    ExpectLastError(1);

    // After language 1031 the error texts are the German ones.
    ASSERT_TRUE(sim.SetLanguage(1031));
    EXPECT_FALSE(sim.Measure());
    EXPECT_STREQ(sim.GetLastErrorString(), "Instrument nicht verbunden");

    // A refused language keeps the current one, so the text of error 10 still comes in German.
    EXPECT_FALSE(sim.SetLanguage(1036));
    ExpectLastError(10);
    EXPECT_STREQ(sim.GetLastErrorString(), "Sprache wird nicht angeboten");

    // A call that succeeds sets the error back to 0, even one that answers false, whose text is
    // then "Kein Fehler".
    EXPECT_FALSE(sim.IsConnected());
    ExpectLastError(0);
    EXPECT_STREQ(sim.GetLastErrorString(), "Kein Fehler");
}

TEST_F(SimDriverState, SettingsListTheirChoicesAndTakeOnlyThose) {
    EXPECT_STREQ(sim.GetAvailableSettings(), "Sample|Aperture|Label");
    EXPECT_STREQ(sim.GetSettingOptions("Sample"), "White|Black|Red|Blue|Silver");
    EXPECT_STREQ(sim.GetOption("Sample"), "White");
    ASSERT_TRUE(sim.SetOption("Sample", "Red"));
    EXPECT_STREQ(sim.GetOption("Sample"), "Red");

    // A value not among the choices is refused with error 9 and the old value stays.
    EXPECT_FALSE(sim.SetOption("Sample", "Green"));
    ExpectLastError(9);
    EXPECT_STREQ(sim.GetOption("Sample"), "Red");
    // An unknown setting gives error 8 whether set, read or asked for its choices.
    EXPECT_FALSE(sim.SetOption("Colour", "Red"));
    ExpectLastError(8);
    EXPECT_STREQ(sim.GetOption("Colour"), "");
    ExpectLastError(8);
    EXPECT_STREQ(sim.GetSettingOptions("Colour"), "");
    ExpectLastError(8);
}

// "Filter|UV" is one setting name, bar included; "Filter" alone is unknown with error 8.
TEST_F(SimDriverState, BarsInSettingNamesAndValuesArePlainCharacters) {
    EXPECT_STREQ(sim.GetSettingOptions("Filter|UV"), "on|off");
    EXPECT_STREQ(sim.GetOption("Filter|UV"), "off");
    ASSERT_TRUE(sim.SetOption("Filter|UV", "on"));
    EXPECT_STREQ(sim.GetOption("Filter|UV"), "on");
    EXPECT_FALSE(sim.SetOption("Filter", "on"));
    ExpectLastError(8);

    // Label offers no list of choices, which is not an error (code 0), and takes any text, bars
    // included.
    EXPECT_STREQ(sim.GetSettingOptions("Label"), "");
    ExpectLastError(0);
    ASSERT_TRUE(sim.SetOption("Label", "batch 7|panel A"));
    EXPECT_STREQ(sim.GetOption("Label"), "batch 7|panel A");
}

// Commands must match exactly: "PING" is unknown with error 11, and "fail" answers "" with error
// 12.
TEST_F(SimDriverState, ExecuteAnswersItsCommandsAndResetRestoresTheStateAfterLoading) {
    EXPECT_STREQ(sim.Execute("version"), "sim 1.0");
    EXPECT_STREQ(sim.Execute("ping"), "pong");
    EXPECT_STREQ(sim.Execute("fail"), "");
    ExpectLastError(12);
    EXPECT_STREQ(sim.Execute("PING"), "");
    ExpectLastError(11);

    ConnectAndCalibrate();
    ASSERT_TRUE(sim.Measure());
    ASSERT_TRUE(sim.SetLanguage(1031));
    ASSERT_TRUE(sim.SetOption("Sample", "Blue"));
    // Reset undoes everything set above: disconnected, uncalibrated, no data, no stored samples,
    // Sample back to White and error texts back in English.
    EXPECT_STREQ(sim.Execute("reset"), "ok");
    EXPECT_FALSE(sim.IsConnected());
    EXPECT_EQ(sim.GetCalStatus(), 0);
    EXPECT_FALSE(sim.IsDataReady());
    EXPECT_EQ(sim.GetSampleCount(), 0);
    EXPECT_STREQ(sim.GetOption("Sample"), "White");
    EXPECT_FALSE(sim.Measure());
    EXPECT_STREQ(sim.GetLastErrorString(), "Instrument not connected");
}

// A server's timeouts are tried against a slow sim: the time is taken where an instrument takes it,
// and only there.
TEST_F(SimDriverState, SlowMakesMeasuringAndCalibratingTakeTheGivenTimeUntilReset) {
    using Clock = std::chrono::steady_clock;
    const auto slowness = std::chrono::milliseconds(150);
    // Returns the steady-clock duration of one call.
    const auto timed = [](auto call) {
        const Clock::time_point start = Clock::now();
        call();
        return Clock::now() - start;
    };
    EXPECT_STREQ(sim.Execute("slow 150"), "ok");
    // Refused for lack of a connection, Measure returns without the wait.
    EXPECT_LT(timed([&] { EXPECT_FALSE(sim.Measure()); }), slowness) << "not connected: no wait";
    ASSERT_TRUE(sim.Connect());
    // A single step, a full calibration and a measurement each take at least the 150 ms;
    // IsDataReady does not wait.
    EXPECT_GE(timed([&] { EXPECT_TRUE(sim.CalibrateStep("white")); }), slowness);
    EXPECT_GE(timed([&] { EXPECT_TRUE(sim.Calibrate()); }), slowness);
    EXPECT_GE(timed([&] { EXPECT_TRUE(sim.Measure()); }), slowness);
    EXPECT_LT(timed([&] { EXPECT_TRUE(sim.IsDataReady()); }), slowness);

    // An empty number, a negative, one above 60000, one not whole and one past any integer type:
    // each answers "" with error 9.
    for (const char* wrong :
         {"slow ", "slow -1", "slow 60001", "slow 1e3", "slow 99999999999999999999"}) {
        EXPECT_STREQ(sim.Execute(wrong), "") << wrong;
        ExpectLastError(9);
    }
    // "slow 0" removes the wait.
    EXPECT_STREQ(sim.Execute("slow 0"), "ok");
    EXPECT_LT(timed([&] { EXPECT_TRUE(sim.Measure()); }), slowness);
    // 60000 is the largest accepted; were reset to keep it, the last Measure would take a minute
    // and fail its check.
    EXPECT_STREQ(sim.Execute("slow 60000"), "ok");
    EXPECT_STREQ(sim.Execute("reset"), "ok");
    ConnectAndCalibrate();
    EXPECT_LT(timed([&] { EXPECT_TRUE(sim.Measure()); }), slowness);
}

}  // namespace
