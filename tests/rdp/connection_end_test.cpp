// The end of a connection: once the client reports it terminated, nothing it still sends for that
// connection is served, and a new registration starts afresh.
#include "rdp_session_test.h"

namespace {

using ConnectionEndTest = RdpSessionTest;
PALUMO_FOR_EVERY_CLIENT(ConnectionEndTest);

TEST_P(ConnectionEndTest, EventsAfterTheEndAreOnlyLogged) {
    Connect();
    client.Send(kCommandChannel, "Hello|");
    ASSERT_EQ(client.PendingWrites(), std::vector<std::size_t>{0});
    const FakeRdpClient::WriteCall unfinished = client.writes[0];
    NewLines();
    client.FireInitEvent(CHANNEL_EVENT_TERMINATED);
    EXPECT_EQ(NewLines(), (Lines{"VirtualChannelInitEvent", "-Channel terminated"}));

    client.Send(kCommandChannel, "Hello|");
    // The unfinished write's buffer went with the connection: the client may still report the
    // write, but nothing may read or free it again.
    client.FireOpenEvent(kDataChannel, CHANNEL_EVENT_WRITE_CANCELLED, unfinished.userData,
                         unfinished.length);
    client.FireInitEvent(CHANNEL_EVENT_CONNECTED, "rdp-server");
    EXPECT_EQ(NewLines(), (Lines{"VirtualChannelOpenEvent", "VirtualChannelOpenEvent",
                                 "VirtualChannelInitEvent"}));
    EXPECT_EQ(client.writes.size(), 1u);
    EXPECT_EQ(client.opens.size(), 2u);
}

TEST_P(ConnectionEndTest, ANewRegistrationAfterTheEndServesAgain) {
    Connect();
    client.FireInitEvent(CHANNEL_EVENT_TERMINATED);
    Connect();
    EXPECT_EQ(Ask(kCommandChannel, "Hello|"), "OK|Hello");
    EXPECT_EQ(client.inits.size(), 2u);
}

}  // namespace
