// The client with the real plug-in and sim loaded in-process: a whole session through the typed
// calls, and a call that times out on a slow sim while the next one still gets its own answer.
#include "palumo/server/in_process_channel.h"

#include <gtest/gtest.h>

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

TEST(InProcessClient, ACallThatTimesOutOnASlowInstrumentLeavesTheNextCallItsOwnAnswer) {
    const ScratchLog log;
    palumo::server::Timeouts timeouts;
    timeouts.instrument = 200ms;
    Client client = InProcess(timeouts);
    client.Init("sim");
    ASSERT_TRUE(client.Connect());
    ASSERT_TRUE(client.Calibrate());
    EXPECT_EQ(client.Execute("slow 1000"), "ok");
    EXPECT_THROW(client.Measure(), palumo::server::Timeout);
    // Measure's "OK|true" arrives while the client resynchronises, and is not taken for this.
    EXPECT_EQ(client.SampleCount(), 1);
    EXPECT_TRUE(client.IsDataReady());
}

}  // namespace
