// The built plug-in as a dynamic channel plug-in, driven by a fake client of this platform's kind:
// the same replies, limits and log lines as over the static channels.
#include <gtest/gtest.h>

#include "fake_dvc_client.h"
#include "scratch_log.h"

namespace {

using Lines = std::vector<std::string>;

const std::string kChannel = "PlmDvc1";
const std::string kTwoNuls(2, '\0');

std::string Repeated(std::size_t count, char c) { return std::string(count, c); }

// Each test starts with the plug-in loaded and one channel open, with setup's log lines already
// consumed.
class DynamicChannelTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(client->Load());
        ASSERT_TRUE(client->Open(kChannel, &channel));
        NewLines();
    }

    // Returns the log lines added since the previous call by remembering how many it has seen,
    // which relies on the log only growing.
    Lines NewLines() {
        const Lines all = log.Lines();
        const Lines fresh(all.begin() + static_cast<std::ptrdiff_t>(seen_), all.end());
        seen_ = all.size();
        return fresh;
    }

    // The replies one message brought.
    Lines Exchange(const std::string& message) {
        // The replies are the writes appended on that channel after the count taken before
        // delivery.
        const std::size_t before = client->Writes(channel).size();
        client->Deliver(channel, message);
        const Lines& writes = client->Writes(channel);
        return Lines(writes.begin() + static_cast<std::ptrdiff_t>(before), writes.end());
    }

    ScratchLog log;
    std::unique_ptr<FakeDvcClient> client = MakeFakeDvcClient(PALUMO_PLUGIN_PATH);
    // This is the index the fake client gives back from Open; messages and writes go through it.
    std::size_t channel = 0;

private:
    std::size_t seen_ = 0;
};

// The plug-in listens under one name only; any other name, even one differing only in case, is
// refused.
TEST_F(DynamicChannelTest, ListensOnItsOneChannelAndRefusesOthers) {
    EXPECT_EQ(client->Listeners(), Lines{kChannel});
    std::size_t other = 0;
    EXPECT_FALSE(client->Open("PlmCmd1", &other));
    EXPECT_FALSE(client->Open("plmdvc1", &other));
}

TEST_F(DynamicChannelTest, EachMessageGetsOneReplyOnItsChannel) {
    // The reply limit of the static channels holds here too, though a dynamic channel could carry
    // more; a request over the request limit is discarded whole.
    const std::string unknownLongest = Repeated(1576, 'A');
    // 65536 bytes with no bar is accepted whole, but the reply naming it is too long; one byte
    // more is over the request limit. An empty message is named back as its two NULs.
    const std::string longestRequest = Repeated(65536, 'B');
    const struct {
        std::string request;
        std::string reply;
    } exchanges[] = {
        {"Hello|", "OK|Hello"},
        {"HelloAgain", "OK|Hello"},
        {"IsConnected", "ERROR|Unknown command \"IsConnected" + kTwoNuls + "\""},
        {"Measure|", "ERROR|No driver loaded"},
        {unknownLongest + "|", "ERROR|Unknown command \"" + unknownLongest + "\""},
        {Repeated(1577, 'A') + "|", "ERROR|Response too long"},
        {longestRequest, "ERROR|Response too long"},
        {longestRequest + "B", "ERROR|Request too long"},
        {"", "ERROR|Unknown command \"" + kTwoNuls + "\""},
    };
    // Only the first 40 characters of a request label a failure, which keeps long requests out of
    // the output.
    for (const auto& exchange : exchanges) {
        EXPECT_EQ(Exchange(exchange.request), Lines{exchange.reply})
            << exchange.request.substr(0, 40);
    }
}

// Here OnDataReceived stands where the static channels log their open event, and the same lines
// follow. A request over the limit skips dispatch.
TEST_F(DynamicChannelTest, LogsAnExchangeAsTheStaticChannelsDo) {
    Exchange("Hello|");
    EXPECT_EQ(NewLines(),
              (Lines{"OnDataReceived", "-Event \"Data received\": \"Hello|" + kTwoNuls + "\"",
                     "OnVirtualChannelDataReceived", "--> Hello|" + kTwoNuls, "Hello -> Hello",
                     "<-- OK|Hello"}));
    Exchange(Repeated(65537, 'C'));
    EXPECT_EQ(NewLines(),
              (Lines{"OnDataReceived", "-Event \"Data received\": 65537 bytes of a longer request",
                     "! Request too long (65537 bytes), discarded", "<-- ERROR|Request too long"}));
    // From here on, writes on this channel are refused, and the failure line names the code as the
    // fake client reports it.
    client->RefuseWrites(channel);
    Exchange("Hello|");
    const Lines refused = NewLines();
    ASSERT_FALSE(refused.empty());
    EXPECT_EQ(refused.back(), "! Sending response failed (" + client->RefusalLogged() + ")");
}

// A second channel of the same connection gets no replies meant for the first. After a disconnect,
// loading again and reopening serve as before.
TEST_F(DynamicChannelTest, ChannelsOfOneConnectionAndOfTheNextAreAnsweredApart) {
    std::size_t second = 0;
    ASSERT_TRUE(client->Open(kChannel, &second));
    EXPECT_EQ(Exchange("Hello|"), Lines{"OK|Hello"});
    EXPECT_TRUE(client->Writes(second).empty());
    client->Disconnect();
    // The disconnect logs the channel's closing as its last line.
    EXPECT_EQ(NewLines().back(), "-Dynamic channel closed");

    // A reconnection: FreeRDP calls the entry point again.
    ASSERT_TRUE(client->Load());
    ASSERT_TRUE(client->Open(kChannel, &channel));
    EXPECT_EQ(Exchange("Hello|"), Lines{"OK|Hello"});
}

}  // namespace
