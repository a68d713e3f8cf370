// What a client sees of the plug-in from its entry point to the opening of both channels.
#include "rdp_session_test.h"

namespace {

const ULONG kChannelOptions = 0x44800000;  // encrypted, medium priority, compressed
// FreeRDP answers the reopen of a channel that was never closed with this, keeping its handle.
const UINT kAlreadyOpen = 14;

using RegistrationTest = RdpSessionTest;
PALUMO_FOR_EVERY_CLIENT(RegistrationTest);

// The entry point only registers. There is one init call naming both channels, and no channel
// opens until the client reports a connection.
TEST_P(RegistrationTest, RegistersBothChannelsFromTheEntryPoint) {
    EXPECT_EQ(client.CallEntry(), TRUE);

    ASSERT_EQ(client.inits.size(), 1u);
    const FakeRdpClient::InitCall& init = client.inits[0];
    EXPECT_EQ(init.channelCount, 2);
    EXPECT_EQ(init.versionRequested, ULONG{VIRTUAL_CHANNEL_VERSION_WIN2000});
    EXPECT_TRUE(init.initEvent);
    ASSERT_EQ(init.channels.size(), 2u);
    const std::string names[] = {kCommandChannel, kDataChannel};
    for (std::size_t i = 0; i < 2; ++i) {
        const CHANNEL_DEF& channel = init.channels[i];
        // The whole fixed-size name field is compared, so this holds only when the field is one
        // byte longer than the name and ends in its NUL.
        EXPECT_EQ(std::string(channel.name, sizeof channel.name), names[i] + '\0');
        EXPECT_EQ(channel.options, kChannelOptions) << names[i];
    }
    EXPECT_TRUE(client.opens.empty());

    // Registration logs each channel's name before it reports success.
    EXPECT_EQ(NewLines(),
              (Lines{client.EntryName(), "Init", "InitVirtualChannels", "Command channel: PlmCmd1",
                     "Data channel: PlmDta1", "Virtual channel init successful"}));
    EXPECT_EQ(log.Lines(false).back(), "Virtual channel init successful");
}

TEST_P(RegistrationTest, ConnectedOpensTheCommandChannelThenTheDataChannel) {
    ASSERT_EQ(client.CallEntry(), TRUE);
    NewLines();
    client.FireInitEvent(CHANNEL_EVENT_CONNECTED, "rdp-server");

    // The connected line carries the event's data with two NULs after it.
    EXPECT_EQ(NewLines(),
              (Lines{"VirtualChannelInitEvent", WithTwoNuls("-Channel connected - rdp-server"),
                     "OnVirtualChannelClientConnected"}));
    // Channels open in registration order: command first, then data.
    ASSERT_EQ(client.opens.size(), 2u);
    EXPECT_EQ(client.opens[0].channelName, kCommandChannel);
    EXPECT_EQ(client.opens[1].channelName, kDataChannel);
    for (const FakeRdpClient::OpenCall& open : client.opens) {
        // Each open uses the handle the client returned at init and passes an open-event callback.
        EXPECT_EQ(open.initHandle, client.InitHandle()) << open.channelName;
        EXPECT_TRUE(open.openEvent) << open.channelName;
    }
}

TEST_P(RegistrationTest, OtherInitEventsOnlyLogTheirLine) {
    ASSERT_EQ(client.CallEntry(), TRUE);
    NewLines();
    // CHANNEL_EVENT_DATA_RECEIVED is an open event, so as an init event it falls to the unknown
    // line, like the bare code before it. None of these events opens a channel or writes.
    const std::pair<UINT, std::string> events[] = {
        {CHANNEL_EVENT_INITIALIZED, "-Channel initialized"},
        {CHANNEL_EVENT_V1_CONNECTED, "-Channel V1 connected (old server)"},
        {CHANNEL_EVENT_DISCONNECTED, "-Channel disconnected"},
        {5, "!!! Unknown event !!!"},
        {CHANNEL_EVENT_DATA_RECEIVED, "!!! Unknown event !!!"},
    };
    for (const auto& [event, line] : events) {
        client.FireInitEvent(event, "data");
        EXPECT_EQ(NewLines(), (Lines{"VirtualChannelInitEvent", line})) << event;
    }
    EXPECT_TRUE(client.opens.empty());
    EXPECT_TRUE(client.writes.empty());
}

// A disconnect followed by a connect opens both channels again, as opens 2 and 3. A reply goes out
// on the newest data handle, and the old channels are never closed.
TEST_P(RegistrationTest, AReconnectionOpensBothAgainAndRepliesOnTheNewDataHandle) {
    Connect();
    const DWORD firstDataHandle = client.OpenHandleOf(kDataChannel);
    client.FireInitEvent(CHANNEL_EVENT_DISCONNECTED);
    client.FireInitEvent(CHANNEL_EVENT_CONNECTED, "rdp-server");

    ASSERT_EQ(client.opens.size(), 4u);
    EXPECT_EQ(client.opens[2].channelName, kCommandChannel);
    EXPECT_EQ(client.opens[3].channelName, kDataChannel);
    EXPECT_EQ(Ask(kCommandChannel, "Hello|"), "OK|Hello");
    EXPECT_NE(client.writes.back().openHandle, firstDataHandle);
    EXPECT_EQ(client.writes.back().openHandle, client.OpenHandleOf(kDataChannel));
    EXPECT_TRUE(client.closes.empty());
}

TEST_P(RegistrationTest, ARefusedReopenKeepsTheOldHandles) {
    Connect();
    const DWORD dataHandle = client.OpenHandleOf(kDataChannel);
    client.FireInitEvent(CHANNEL_EVENT_DISCONNECTED);
    // Every open from here on returns kAlreadyOpen, so both reopens are refused and logged, and
    // the first connection's handles stay in use.
    client.openResult = kAlreadyOpen;
    NewLines();
    client.FireInitEvent(CHANNEL_EVENT_CONNECTED, "rdp-server");

    EXPECT_EQ(client.opens.size(), 4u);
    EXPECT_EQ(NewLines(),
              (Lines{"VirtualChannelInitEvent", WithTwoNuls("-Channel connected - rdp-server"),
                     "OnVirtualChannelClientConnected", "-Channel PlmCmd1 already open",
                     "-Channel PlmDta1 already open"}));
    EXPECT_EQ(Ask(kCommandChannel, "Hello|"), "OK|Hello");
    // The reply still goes out on the first connection's data handle.
    EXPECT_EQ(client.writes.back().openHandle, dataHandle);
}

TEST_P(RegistrationTest, AFailedOpenIsLoggedWithTheClientsCode) {
    ASSERT_EQ(client.CallEntry(), TRUE);
    // The log shows the client's numeric code, which here is 4.
    client.openResult = CHANNEL_RC_NOT_CONNECTED;
    NewLines();
    client.FireInitEvent(CHANNEL_EVENT_CONNECTED, "rdp-server");
    EXPECT_EQ(NewLines(),
              (Lines{"VirtualChannelInitEvent", WithTwoNuls("-Channel connected - rdp-server"),
                     "OnVirtualChannelClientConnected", "! Opening channel PlmCmd1 failed (4)",
                     "! Opening channel PlmDta1 failed (4)"}));
}

// If Init, Open or Write is missing, the entry returns FALSE before any init call. Close alone may
// be missing.
TEST_P(RegistrationTest, ATableWithoutAFunctionThePlugInCallsIsRefused) {
    using Function = FakeRdpClient::ChannelFunction;
    for (const Function missing : {Function::Init, Function::Open, Function::Write}) {
        client.withheld = {missing};
        EXPECT_EQ(client.CallEntry(), FALSE);
        // The withheld set is replaced each round, so only one function is missing at a time.
        EXPECT_EQ(NewLines(), (Lines{client.EntryName(), "Init", "! Channel functions missing"}));
    }
    // No refused round reached the client's init function.
    EXPECT_TRUE(client.inits.empty());

    // The plug-in never closes a channel, so it can do without that function.
    client.withheld = {Function::Close};
    Connect();
    EXPECT_EQ(Ask(kCommandChannel, "Hello|"), "OK|Hello");
}

}  // namespace
