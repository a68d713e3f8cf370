// The client with the real plug-in and sim loaded in-process: a whole session through the typed
// calls, and a call that times out on a slow sim while the next one still gets its own answer.
#include "palumo/server/in_process_channel.h"

#include <gtest/gtest.h>

#include <iostream>

#include "palumo/protocol.h"
#include "palumo/server/client.h"
#include "scratch_log.h"

namespace {

using namespace std::chrono_literals;
using palumo::server::Client;
using palumo::server::InProcessChannel;

Client InProcess(palumo::server::Timeouts timeouts = {}) {
    return Client(std::make_unique<InProcessChannel>(PALUMO_PLUGIN_PATH), timeouts);
}

TEST(InProcessClient, RunsAWholeMeasuringSession) {
    const ScratchLog log;
    Client client = InProcess();
    client.Hello();
    EXPECT_THROW(client.Measure(), palumo::server::CommandError) << "no driver yet";
    client.Init("sim");
    EXPECT_FALSE(client.Measure());
    EXPECT_EQ(client.LastError().text, "Instrument not connected");
    ASSERT_TRUE(client.Connect());
    EXPECT_EQ(client.SerialNumber(), "SIM-0001");
    EXPECT_EQ(client.AngleCount(), 5);
    EXPECT_EQ(client.AngleName(0), "45as15");
    EXPECT_EQ(client.Wavelength(0), 400);
    ASSERT_TRUE(client.Calibrate());
    ASSERT_TRUE(client.SetOption("Sample", "Red"));
    ASSERT_TRUE(client.SetOption("Label", "batch 7|panel A"));
    EXPECT_EQ(client.Option("Label"), "batch 7|panel A");
    ASSERT_TRUE(client.Measure());
    EXPECT_FLOAT_EQ(client.SpectralValue(0, 30), 84.81921f);
    const std::vector<float> spectrum = client.Spectrum(0);
    ASSERT_EQ(spectrum.size(), 31u);
    EXPECT_FLOAT_EQ(spectrum.back(), 84.8192f);
    EXPECT_EQ(client.SampleCount(), 1);
}

// A client whose Measure, made slow, has just timed out after 200 ms.
void GiveUpOnASlowMeasure(Client& client, const std::string& slow) {
    client.Init("sim");
    ASSERT_TRUE(client.Connect());
    ASSERT_TRUE(client.Calibrate());
    ASSERT_EQ(client.Execute(slow), "ok");
    EXPECT_THROW(client.Measure(), palumo::server::Timeout);
}

palumo::server::Timeouts QuickInstrument() {
    palumo::server::Timeouts timeouts;
    timeouts.instrument = 200ms;
    return timeouts;
}

TEST(InProcessClient, ACallThatTimesOutOnASlowInstrumentLeavesTheNextCallItsOwnAnswer) {
    const ScratchLog log;
    Client client = InProcess(QuickInstrument());
    GiveUpOnASlowMeasure(client, "slow 1000");
    // Measure's "OK|true" arrives while the client resynchronises, and is not taken for this.
    EXPECT_EQ(client.SampleCount(), 1);
    EXPECT_TRUE(client.IsDataReady());
}

// A call's timeout bounds the whole call: one that finds the plug-in still busy with a request
// given up on does not wait for it past its own timeout, and the waiting goes on at the next call.
TEST(InProcessClient, ACallsTimeoutBoundsTheResynchronisationToo) {
    using Clock = std::chrono::steady_clock;
    const ScratchLog log;
    Client client = InProcess(QuickInstrument());
    GiveUpOnASlowMeasure(client, "slow 1500");
    const Clock::time_point began = Clock::now();
    EXPECT_THROW(client.Call("IsConnected|", 300ms), palumo::server::Timeout);
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - began);
    EXPECT_LT(took, 800ms) << "a 300 ms call waited for the slow Measure";
    EXPECT_EQ(client.Call("GetSerialNumber|", 5s), "SIM-0001");
    std::cout << "a 300 ms call behind a slow Measure returned after " << took.count()
              << " ms; the next call got its own answer" << std::endl;
}

// The in-process road answers as the channel does, and a plug-in's impossible reply is never read.
TEST(InProcessClient, RepliesTheChannelWouldNotCarryAreNoValues) {
    const ScratchLog log;
    Client client = InProcess();
    client.Init("sim");
    const std::string label(PALUMO_REPLY_LIMIT, 'x');
    ASSERT_TRUE(client.SetOption("Label", label));
    try {
        client.Option("Label");
        FAIL() << "a reply longer than a chunk came through";
    } catch (const palumo::server::CommandError& error) {
        EXPECT_STREQ(error.what(), "Response too long");
    }

    Client misreporting(std::make_unique<InProcessChannel>(PALUMO_MISREPORTING_PLUGIN_PATH));
    EXPECT_THROW(misreporting.Call("Long|", 5s), palumo::server::CommandError);
    EXPECT_THROW(misreporting.Call("Overlong|", 5s), palumo::server::ProtocolError);
    EXPECT_THROW(misreporting.Call("Zero|", 5s), palumo::server::ProtocolError);
    EXPECT_EQ(misreporting.Call("Other|", 5s), "");
}

}  // namespace
