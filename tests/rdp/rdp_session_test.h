// A freshly loaded plug-in per test, driven by a fake Remote Desktop client, with its log in a
// folder of the test's own. Each test runs once for every kind of client the plug-in serves on
// this platform.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "fake_rdp_client.h"
#include "scratch_log.h"

using Lines = std::vector<std::string>;

inline const std::string kCommandChannel = "PlmCmd1";
inline const std::string kDataChannel = "PlmDta1";

// What the plug-in makes of delivered bytes: the text followed by two NULs.
inline std::string WithTwoNuls(const std::string& text) { return text + std::string(2, '\0'); }

// How a client hands over its channel functions: one table for the process (every client), or one
// per connection (FreeRDP's VirtualChannelEntryEx).
enum class ClientKind { ProcessTable, ConnectionTable };

// The kinds the plug-in serves on this platform, and a client of each kind.
std::vector<ClientKind> ClientKinds();
std::unique_ptr<FakeRdpClient> MakeClient(ClientKind kind);
std::string ClientKindName(const ::testing::TestParamInfo<ClientKind>& kind);

// Runs every test of the fixture Suite (an alias of RdpSessionTest) with each kind of client.
#define PALUMO_FOR_EVERY_CLIENT(Suite) \
    INSTANTIATE_TEST_SUITE_P(EveryClient, Suite, ::testing::ValuesIn(ClientKinds()), ClientKindName)

class RdpSessionTest : public ::testing::TestWithParam<ClientKind> {
protected:
    // Skips what the load logged.
    void SetUp() override;

    // The log lines written since the last call, without their time stamps.
    Lines NewLines();
    // Registers both channels and connects, as a client does before any data flows.
    void Connect();
    // Sends a request and returns its one reply, completing the reply's write.
    std::string Ask(const std::string& channel, const std::string& request);

    // Made first: the plug-in logs to this folder from its load on.
    ScratchLog log;
    std::unique_ptr<FakeRdpClient> client_{MakeClient(GetParam())};
    FakeRdpClient& client{*client_};

private:
    std::size_t linesSeen_ = 0;
};
