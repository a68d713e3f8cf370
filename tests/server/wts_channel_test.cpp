// The client over the WTS channels, with the real plug-in and sim at the other end: the fake
// wtsapi32.dll beside this program plays the Remote Desktop client that hosts the plug-in. A whole
// session, a call that times out on a slow instrument, and a client that hangs up mid-call, over
// the static channels and over the dynamic one.
#include "palumo/server/wts_channel.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "fake_wts_control.h"
#include "palumo/server/client.h"
#include "scratch_log.h"

namespace {

using palumo::server::ChannelKind;
using palumo::server::Client;
using palumo::server::ConnectionLost;
using palumo::server::Timeouts;
using palumo::server::WtsChannel;

// A reply is one chunk at most, and a request of more is delivered in several.
constexpr std::size_t kChunkLength = 1600;
// The longest value whose GetOption reply, "OK|" and the value, is still one chunk: its SetOption
// request is longer than a chunk.
constexpr std::size_t kLongestOptionValue = kChunkLength - std::char_traits<char>::length("OK|");
// How long sim measures once slowed down, and a wait well within that.
constexpr std::chrono::milliseconds kSlowMeasuring{1000};
constexpr std::chrono::milliseconds kWellWithinMeasuring = kSlowMeasuring / 5;

class WtsClientTest : public ::testing::TestWithParam<ChannelKind> {
protected:
    // The channels open when the client is made; the fake's client then loads the plug-in.
    Client OverWts(Timeouts timeouts = {}) {
        SetEnvironmentVariableA(kFakeWtsPluginVariable, PALUMO_PLUGIN_PATH);
        auto channel = std::make_unique<WtsChannel>(palumo::server::WtsSession{}, GetParam());
        EXPECT_EQ(channel->Kind(), GetParam());
        return Client(std::move(channel), timeouts);
    }

    // A client of sim, connected and calibrated, whose measurements take kSlowMeasuring.
    Client SlowInstrument(Timeouts timeouts = {}) {
        Client client = OverWts(timeouts);
        client.Init("sim");
        EXPECT_TRUE(client.Connect());
        EXPECT_TRUE(client.Calibrate());
        EXPECT_EQ(client.Execute("slow " + std::to_string(kSlowMeasuring.count())), "ok");
        return client;
    }

    // Made first: the plug-in logs to this folder from its load on.
    const ScratchLog log;
    // Found first: without it the channels would be Wine's, which have no client.
    const FakeWtsHangUpFunction hangUp = FindFakeWtsHangUp();
};

TEST_P(WtsClientTest, RunsAWholeMeasuringSession) {
    Client client = OverWts();
    client.Hello();
    client.Init("sim");
    ASSERT_TRUE(client.Connect());
    EXPECT_EQ(client.SerialNumber(), "SIM-0001");
    const int angles = client.AngleCount();
    ASSERT_EQ(angles, 5);
    EXPECT_EQ(client.AngleName(0), "45as15");
    const int wavelengths = client.WavelengthCount();
    ASSERT_EQ(wavelengths, 31);
    EXPECT_EQ(client.Wavelength(wavelengths - 1), 700);
    ASSERT_TRUE(client.Calibrate());
    ASSERT_TRUE(client.SetOption("Sample", "Red"));
    ASSERT_TRUE(client.Measure());
    EXPECT_TRUE(client.IsDataReady());
    for (int angle = 0; angle < angles; ++angle) {
        const std::vector<float> spectrum = client.Spectrum(angle);
        ASSERT_EQ(spectrum.size(), static_cast<std::size_t>(wavelengths)) << angle;
        // Six significant digits against seven.
        EXPECT_NEAR(spectrum.back(), client.SpectralValue(angle, wavelengths - 1), 1e-3) << angle;
    }
    EXPECT_FLOAT_EQ(client.Spectrum(0).back(), 84.8192f);

    ASSERT_TRUE(client.SetOption("Label", "batch 7|panel A"));
    EXPECT_EQ(client.Option("Label"), "batch 7|panel A");
    const std::string longest(kLongestOptionValue, 'x');
    ASSERT_TRUE(client.SetOption("Label", longest));
    EXPECT_EQ(client.Option("Label"), longest);

    ASSERT_TRUE(client.Disconnect());
    EXPECT_FALSE(client.IsConnected());
}

TEST_P(WtsClientTest, ACallThatTimesOutOnASlowInstrumentLeavesTheNextCallItsOwnAnswer) {
    Timeouts timeouts;
    timeouts.instrument = kWellWithinMeasuring;
    Client client = SlowInstrument(timeouts);
    EXPECT_THROW(client.Measure(), palumo::server::Timeout);
    // Measure's "OK|true" arrives while the client resynchronises, and is not taken for this.
    EXPECT_EQ(client.SampleCount(), 1);
    EXPECT_TRUE(client.IsDataReady());
}

TEST_P(WtsClientTest, AClientThatHangsUpMidCallIsAConnectionLost) {
    Client client = SlowInstrument();
    // The wait for the measurement's reply is what the hang-up ends.
    std::thread hangingUp([this] {
        std::this_thread::sleep_for(kWellWithinMeasuring);
        hangUp();
    });
    EXPECT_THROW(client.Measure(), ConnectionLost);
    hangingUp.join();
    EXPECT_THROW(client.IsConnected(), ConnectionLost);
    EXPECT_THROW(WtsChannel({}, GetParam()), ConnectionLost) << "the client has gone";
}

INSTANTIATE_TEST_SUITE_P(EveryKind, WtsClientTest,
                         ::testing::Values(ChannelKind::Static, ChannelKind::Dynamic),
                         [](const ::testing::TestParamInfo<ChannelKind>& kind) {
                             return kind.param == ChannelKind::Static ? "Static" : "Dynamic";
                         });

TEST(WtsChannelKind, AClientWithTheDynamicPluginIsServedOnTheDynamicChannel) {
    const ScratchLog log;
    SetEnvironmentVariableA(kFakeWtsPluginVariable, PALUMO_PLUGIN_PATH);
    WtsChannel channel({}, ChannelKind::DynamicThenStatic);
    EXPECT_EQ(channel.Kind(), ChannelKind::Dynamic);
    channel.Send("Hello|");
    EXPECT_EQ(channel.Receive(std::chrono::seconds(5)), "OK|Hello");
}

}  // namespace
