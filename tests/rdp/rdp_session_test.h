// A freshly loaded plug-in per test, driven by a fake Remote Desktop client, with its log in a
// folder of the test's own.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_rdp_client.h"
#include "scratch_log.h"

using Lines = std::vector<std::string>;

inline const std::string kCommandChannel = "PlmCmd1";
inline const std::string kDataChannel = "PlmDta1";

// What the plug-in makes of delivered bytes: the text followed by two NULs.
inline std::string WithTwoNuls(const std::string& text) { return text + std::string(2, '\0'); }

class RdpSessionTest : public ::testing::Test {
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
    FakeRdpClient client{PALUMO_PLUGIN_PATH};

private:
    std::size_t linesSeen_ = 0;
};
