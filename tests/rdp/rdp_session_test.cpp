/*
 * Fixture helpers shared by the RDP session tests. They track how much of the scratch log a test
 * has read, bring the fake client through registration and connection, and pair one request with
 * the one write that answers it.
 */
#include "rdp_session_test.h"

#include <algorithm>
#include <cstddef>

void RdpSessionTest::SetUp() { NewLines(); }

Lines RdpSessionTest::NewLines() {
    const Lines all = log.Lines();
    // The min keeps the start at end if the log ever holds fewer lines than were seen, so the
    // iterator never passes end.
    const Lines fresh(all.begin() + static_cast<std::ptrdiff_t>(std::min(linesSeen_, all.size())),
                      all.end());
    linesSeen_ = all.size();
    return fresh;
}

void RdpSessionTest::Connect() {
    ASSERT_EQ(client.CallEntry(), TRUE);
    client.FireInitEvent(CHANNEL_EVENT_INITIALIZED);
    client.FireInitEvent(CHANNEL_EVENT_CONNECTED, "rdp-server");
    NewLines();
}

std::string RdpSessionTest::Ask(const std::string& channel, const std::string& request) {
    const std::size_t write = client.writes.size();
    client.Send(channel, request);
    EXPECT_EQ(client.writes.size(), write + 1) << "writes for one request";
    if (client.writes.size() != write + 1) return std::string();
    return client.CompleteWrite(write);
}

std::string ClientKindName(const ::testing::TestParamInfo<ClientKind>& kind) {
    return kind.param == ClientKind::ProcessTable ? "ProcessTable" : "ConnectionTable";
}
