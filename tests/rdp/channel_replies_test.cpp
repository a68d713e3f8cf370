// The reply a server reads for each request: its bytes, its channel and what becomes of a reply
// the client cannot take.
#include "rdp_session_test.h"

namespace {

// The reply to an unknown command names it: 24 bytes around the name.
std::string UnknownCommandReply(const std::string& name) {
    return "ERROR|Unknown command \"" + name + "\"";
}

using ReplyTest = RdpSessionTest;
PALUMO_FOR_EVERY_CLIENT(ReplyTest);

// Whichever channel a request arrives on, the reply is one write on the data channel's handle
// holding only the reply's bytes: "OK|Hello" is 8 bytes, with no terminator.
TEST_P(ReplyTest, RepliesWithTheReplyBytesAloneOnTheDataChannel) {
    Connect();
    for (const std::string& channel : {kCommandChannel, kDataChannel}) {
        const std::size_t write = client.writes.size();
        client.Send(channel, "Hello|");
        ASSERT_EQ(client.writes.size(), write + 1) << channel;
        EXPECT_EQ(client.writes[write].openHandle, client.OpenHandleOf(kDataChannel)) << channel;
        EXPECT_EQ(client.writes[write].length, 8u) << channel;
        EXPECT_EQ(client.CompleteWrite(write), "OK|Hello") << channel;
        // The log shows the request with its two NULs, its dispatch and the reply, then the
        // client's write-complete event.
        EXPECT_EQ(NewLines(), (Lines{"VirtualChannelOpenEvent",
                                     "-Event \"Data received\": \"" + WithTwoNuls("Hello|") + "\"",
                                     "OnVirtualChannelDataReceived", "--> " + WithTwoNuls("Hello|"),
                                     "Hello -> Hello", "<-- OK|Hello", "VirtualChannelOpenEvent",
                                     "-Event \"Write complete\""}));
    }
}

// A request with no bar runs to its end, two NULs included, so "IsConnected" is named back with
// its NULs as an unknown command.
TEST_P(ReplyTest, ARequestWithoutABarEndsInTheTwoNuls) {
    Connect();
    EXPECT_EQ(Ask(kCommandChannel, "IsConnected"), UnknownCommandReply(WithTwoNuls("IsConnected")));
    EXPECT_EQ(Ask(kCommandChannel, "Hello"), "OK|Hello");
    EXPECT_EQ(Ask(kDataChannel, "HelloAgain"), "OK|Hello");
}

// One chunk holds at most 1600 reply bytes: 24 bytes of wrapping plus a 1576-character name. With
// 1577 the reply would be 1601 bytes, so the short error is sent instead.
TEST_P(ReplyTest, AReplyLongerThanOneChunkBecomesAnError) {
    Connect();
    const std::string longest = UnknownCommandReply(std::string(1576, 'A'));
    ASSERT_EQ(longest.size(), 1600u);
    EXPECT_EQ(Ask(kCommandChannel, std::string(1576, 'A') + "|"), longest);

    const std::string tooLong = UnknownCommandReply(std::string(1577, 'A'));
    NewLines();
    EXPECT_EQ(Ask(kCommandChannel, std::string(1577, 'A') + "|"), "ERROR|Response too long");
    const Lines lines = NewLines();
    ASSERT_GE(lines.size(), 5u);
    // The over-long reply is still logged, then the failure, then the error that is actually
    // written.
    EXPECT_EQ(Lines(lines.end() - 5, lines.end()),
              (Lines{"<-- " + tooLong, "! Sending response failed (Response too long)",
                     "<-- ERROR|Response too long", "VirtualChannelOpenEvent",
                     "-Event \"Write complete\""}));
}

TEST_P(ReplyTest, ARefusedWriteIsLoggedWithTheClientsCode) {
    Connect();
    const std::pair<UINT, std::string> refusals[] = {
        {CHANNEL_RC_NOT_CONNECTED, "CHANNEL_RC_NOT_CONNECTED"},
        {CHANNEL_RC_BAD_CHANNEL_HANDLE, "CHANNEL_RC_BAD_CHANNEL_HANDLE"},
        {CHANNEL_RC_NO_MEMORY, "CHANNEL_RC_NO_MEMORY"},
        {CHANNEL_RC_NULL_DATA, "CHANNEL_RC_NULL_DATA"},
        {CHANNEL_RC_ZERO_LENGTH, "CHANNEL_RC_ZERO_LENGTH"},
        {CHANNEL_RC_NOT_OPEN, "???"},
        {0xFFFFFFFF, "???"},
    };
    for (const auto& [code, name] : refusals) {
        client.writeResult = code;
        client.Send(kDataChannel, "Hello|");
        // Even a refused write carried the full reply to the client.
        EXPECT_EQ(client.writes.back().bytes, "OK|Hello") << name;
        const Lines lines = NewLines();
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(Lines(lines.end() - 2, lines.end()),
                  (Lines{"<-- OK|Hello", "! Sending response failed (" + name + ")"}));
    }
    // Refused writes leave nothing pending.
    EXPECT_TRUE(client.PendingWrites().empty());

    // After a run of refusals, an accepted write answers as before.
    client.writeResult = CHANNEL_RC_OK;
    EXPECT_EQ(Ask(kDataChannel, "Hello|"), "OK|Hello");
}

}  // namespace
