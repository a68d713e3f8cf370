// The end of a connection: once the client reports it terminated, nothing it still sends for that
// connection is served, and a new registration starts afresh. The buffers of its unfinished writes
// stay the plug-in's until the client reports the writes, or the plug-in unloads.
#include "rdp_session_test.h"

namespace {

using ConnectionEndTest = RdpSessionTest;
PALUMO_FOR_EVERY_CLIENT(ConnectionEndTest);

TEST_P(ConnectionEndTest, EventsAfterTheEndAreOnlyLogged) {
    Connect();
    client.Send(kCommandChannel, "Hello|");
    ASSERT_EQ(client.PendingWrites(), std::vector<std::size_t>{0});
    NewLines();
    client.FireInitEvent(CHANNEL_EVENT_TERMINATED);
    EXPECT_EQ(NewLines(), (Lines{"VirtualChannelInitEvent", "-Channel terminated"}));

    client.Send(kCommandChannel, "Hello|");
    // The client reads the unfinished write's bytes as it cancels it.
    EXPECT_EQ(client.CancelWrite(0), "OK|Hello");
    client.FireInitEvent(CHANNEL_EVENT_CONNECTED, "rdp-server");
    EXPECT_EQ(NewLines(), (Lines{"VirtualChannelOpenEvent", "VirtualChannelOpenEvent",
                                 "VirtualChannelInitEvent"}));
    EXPECT_EQ(client.writes.size(), 1u);
    EXPECT_EQ(client.opens.size(), 2u);
}

TEST_P(ConnectionEndTest, WritesReportedAfterTheEndAndANewRegistrationStillHoldTheirBytes) {
    Connect();
    client.Send(kCommandChannel, "Hello|");
    // A reconnection between: the writes before it are reported later still.
    client.FireInitEvent(CHANNEL_EVENT_DISCONNECTED);
    client.FireInitEvent(CHANNEL_EVENT_CONNECTED, "rdp-server");
    client.Send(kDataChannel, "IsConnected|");
    client.Send(kCommandChannel, "Nope|");
    client.FireInitEvent(CHANNEL_EVENT_TERMINATED);
    Connect();

    EXPECT_EQ(client.CancelWrite(1), "ERROR|No driver loaded");
    EXPECT_EQ(Ask(kCommandChannel, "Hello|"), "OK|Hello");
    EXPECT_EQ(client.CompleteWrite(0), "OK|Hello");
    EXPECT_EQ(client.CancelWrite(2), "ERROR|Unknown command \"Nope\"");
}

// Many connections whose writes the client reports only after their end leave nothing behind:
// what the plug-in still holds when it unloads is what the client never reported.
TEST_P(ConnectionEndTest, BuffersGoWhenTheClientReportsThemOrAtTheLatestAtUnload) {
    const int connections = 100;
    for (int connection = 0; connection < connections; ++connection) {
        Connect();
        client.Send(kCommandChannel, "Hello|");
        client.Send(kCommandChannel, "Hello|");
        client.FireInitEvent(CHANNEL_EVENT_TERMINATED);
        for (const std::size_t write : client.PendingWrites())
            EXPECT_EQ(client.CancelWrite(write), "OK|Hello");
    }
    Connect();
    client.Send(kCommandChannel, "Hello|");
    client.FireInitEvent(CHANNEL_EVENT_TERMINATED);
    NewLines();

    client_.reset();
    const Lines unload = NewLines();
    ASSERT_GE(unload.size(), 2u);
    EXPECT_EQ(Lines(unload.end() - 2, unload.end()),
              (Lines{"! Unreported writes released at unload: 1", "~VirtualChannelRDP"}));
}

TEST_P(ConnectionEndTest, ANewRegistrationAfterTheEndServesAgain) {
    Connect();
    client.FireInitEvent(CHANNEL_EVENT_TERMINATED);
    Connect();
    EXPECT_EQ(Ask(kCommandChannel, "Hello|"), "OK|Hello");
    EXPECT_EQ(client.inits.size(), 2u);
}

}  // namespace
