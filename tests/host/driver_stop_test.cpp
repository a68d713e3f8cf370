// A driver with a worker thread, which only StopDriver ends, survives every unload the plug-in
// makes of it: were the thread left running, it would run on in the library's unloaded code and
// take the process down (Linux), or fault and be ended by itself (Wine). Either way such a thread
// is kept and counted here.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "child_process.h"
#include "fake_dvc_client.h"
#include "fake_rdp_client.h"
#include "plugin_folder.h"
#include "plugin_library.h"
#include "scratch_log.h"

namespace {

// Long enough for a thread left running to wake up in unloaded code.
const std::chrono::milliseconds kThreadWakes(100);

// A new Init, a failed Init and a new Init again, each while the worker runs.
const std::vector<std::pair<std::string, std::string>> kReloads = {
    {"Init|worker|", "OK"},
    {"Connect|", "OK|true"},
    {"Init|worker|", "OK"},
    {"Connect|", "OK|true"},
    {"Init|no-such-driver|",
     "ERROR|Error loading driver (\"no-such-driver\") on client [Error: 126]"},
    {"Init|worker|", "OK"},
    {"Connect|", "OK|true"},
};

class DriverStopTest : public ::testing::Test {
protected:
    DriverStopTest() {
        ParkFaultingThreads();
        folder.AddDriver("Palumo/worker", PALUMO_WORKER_DRIVER_PATH);
    }

    // Threads that were not there when the test began.
    std::set<std::uint64_t> ThreadsLeft() const {
        std::this_thread::sleep_for(kThreadWakes);
        std::set<std::uint64_t> left;
        for (const std::uint64_t id : ThreadIds()) {
            if (threadsBefore_.count(id) == 0) left.insert(id);
        }
        return left;
    }

    void Reload(const PluginLibrary& plugin) {
        for (const auto& [command, reply] : kReloads) {
            EXPECT_EQ(plugin.Execute(command), reply) << command;
        }
    }

    ScratchLog log;
    PluginFolder folder;

private:
    const std::set<std::uint64_t> threadsBefore_ = ThreadIds();
};

TEST_F(DriverStopTest, AClientsPluginSurvivesReloadsAndItsUnload) {
    {
        FakeRdpClient client(folder.PluginPath());
        ASSERT_EQ(client.CallEntry(), TRUE);
        client.FireInitEvent(CHANNEL_EVENT_INITIALIZED);
        client.FireInitEvent(CHANNEL_EVENT_CONNECTED, "rdp-server");
        {
            const PluginLibrary plugin(folder.PluginPath());
            Reload(plugin);
        }
        // The client's last event: the driver is stopped here, not under the loader's lock.
        client.FireInitEvent(CHANNEL_EVENT_TERMINATED);
    }
    EXPECT_TRUE(ThreadsLeft().empty());
}

TEST_F(DriverStopTest, ADynamicChannelClientsPluginSurvivesItsUnload) {
    {
        const std::unique_ptr<FakeDvcClient> client = MakeFakeDvcClient(folder.PluginPath());
        ASSERT_TRUE(client->Load());
        std::size_t channel = 0;
        ASSERT_TRUE(client->Open("PlmDvc1", &channel));
        for (const char* request : {"Init|worker|", "Connect|"}) client->Deliver(channel, request);
        EXPECT_EQ(client->Writes(channel), (std::vector<std::string>{"OK", "OK|true"}));
        // The plug-in object's end, the client's last call: the driver is stopped there, not
        // under the loader's lock.
        client->Disconnect();
    }
    EXPECT_TRUE(ThreadsLeft().empty());
}

TEST_F(DriverStopTest, ALocalProgramsPluginSurvivesReloadsAndItsUnload) {
    // Windows unloads the plug-in under the loader lock, where the driver is not asked to stop.
    if (palumo::platform::kUnloadHoldsLoaderLock)
        GTEST_SKIP() << "no StopDriver in the loader lock";
    {
        const PluginLibrary plugin(folder.PluginPath());
        Reload(plugin);
    }
    EXPECT_TRUE(ThreadsLeft().empty());
}

}  // namespace
