// Two connections of one FreeRDP client process, each registered through the per-connection entry
// point: each has channels, unfinished requests and writes of its own, and both share the one
// instrument.
#include <gtest/gtest.h>

#include "fake_rdp_client_ex.h"
#include "rdp_session_test.h"
#include "scratch_log.h"

namespace {

class ConnectionsTest : public ::testing::Test {
protected:
    static void Connect(FakeRdpClient& client) {
        ASSERT_EQ(client.CallEntry(), TRUE);
        client.FireInitEvent(CHANNEL_EVENT_INITIALIZED);
        client.FireInitEvent(CHANNEL_EVENT_CONNECTED, "rdp-server");
    }

    // The reply to the request whose write is the client's newest.
    static std::string LastReply(FakeRdpClient& client) {
        return client.writes.empty() ? "no reply" : client.CompleteWrite(client.writes.size() - 1);
    }

    ScratchLog log;
    FakeRdpClientEx first{PALUMO_PLUGIN_PATH};
    FakeRdpClientEx second{PALUMO_PLUGIN_PATH};
};

TEST_F(ConnectionsTest, EachConnectionHasItsOwnChannelsAndBothShareTheInstrument) {
    Connect(first);
    Connect(second);
    // Both clients hand out the same open handles: the plug-in must not mix their channels up.
    ASSERT_EQ(first.OpenHandleOf(kDataChannel), second.OpenHandleOf(kDataChannel));

    first.SendChunk(kCommandChannel, "Init|s", CHANNEL_FLAG_FIRST, 11);
    second.Send(kCommandChannel, "IsConnected|");
    EXPECT_TRUE(first.writes.empty());
    EXPECT_EQ(LastReply(second), "ERROR|No driver loaded");

    first.SendChunk(kCommandChannel, "im|", CHANNEL_FLAG_LAST, 11);
    EXPECT_EQ(LastReply(first), "OK");
    second.Send(kCommandChannel, "IsConnected|");
    EXPECT_EQ(LastReply(second), "OK|false");
    EXPECT_EQ(first.writes.size(), 1u);
}

TEST_F(ConnectionsTest, TheEndOfOneConnectionLeavesTheOtherServing) {
    Connect(first);
    Connect(second);
    second.SendChunk(kCommandChannel, "Hel", CHANNEL_FLAG_FIRST, 6);
    first.FireInitEvent(CHANNEL_EVENT_DISCONNECTED);
    first.FireInitEvent(CHANNEL_EVENT_TERMINATED);

    second.SendChunk(kCommandChannel, "lo|", CHANNEL_FLAG_LAST, 6);
    EXPECT_EQ(LastReply(second), "OK|Hello");
    first.Send(kCommandChannel, "Hello|");
    EXPECT_TRUE(first.writes.empty());
}

}  // namespace
