// Requests longer than one chunk, and chunks that never make a whole request.
#include <algorithm>
#include <cstddef>

#include "rdp_session_test.h"

namespace {

using ChunkTest = RdpSessionTest;
PALUMO_FOR_EVERY_CLIENT(ChunkTest);

std::ptrdiff_t CountOf(const Lines& lines, const std::string& line) {
    return std::count(lines.begin(), lines.end(), line);
}

TEST_P(ChunkTest, AChunkedRequestRunsOnceItsLastChunkHasArrived) {
    Connect();
    // The command and label take 16 bytes, the value 3983 and the closing bar 1, for 4000 in all.
    // They are sent as 1600 + 1600 + 800, with the total on each chunk.
    const std::string request = "SetOption|Label|" + std::string(3983, 'v') + "|";
    ASSERT_EQ(request.size(), 4000u);
    client.SendChunk(kCommandChannel, request.substr(0, 1600), CHANNEL_FLAG_FIRST, 4000);
    client.SendChunk(kCommandChannel, request.substr(1600, 1600), 0, 4000);
    // Nothing is answered before the last chunk arrives.
    EXPECT_TRUE(client.writes.empty());
    client.SendChunk(kCommandChannel, request.substr(3200), CHANNEL_FLAG_LAST, 4000);

    const Lines lines = NewLines();
    // Each chunk logs a short line with its size rather than its bytes; the joined request is
    // logged once, with its two NULs.
    EXPECT_EQ(CountOf(lines, "VirtualChannelOpenEvent"), 3);
    EXPECT_EQ(CountOf(lines, "-Event \"Data received\": 1600 bytes of a longer request"), 2);
    EXPECT_EQ(CountOf(lines, "-Event \"Data received\": 800 bytes of a longer request"), 1);
    EXPECT_EQ(CountOf(lines, "OnVirtualChannelDataReceived"), 1);
    EXPECT_EQ(CountOf(lines, "--> " + WithTwoNuls(request)), 1);
    ASSERT_EQ(client.writes.size(), 1u);
    EXPECT_EQ(client.CompleteWrite(0), "ERROR|No driver loaded");
}

TEST_P(ChunkTest, TheLongestRequestLeavesOnlyAFewKilobytesInTheLog) {
    // Four cut texts (the request, its command and parameters, the too long reply naming the
    // command) and a short line per chunk, not the request's bytes again and again.
    const std::size_t kMostLogBytes = 24 * 1024;
    Connect();
    const std::size_t before = log.Contents().size();
    // A reply naming a 65000-byte command would pass the 1600-byte reply limit, so the short error
    // is the reply.
    EXPECT_EQ(Ask(kCommandChannel, std::string(65000, 'Z') + "|"), "ERROR|Response too long");
    EXPECT_LT(log.Contents().size() - before, kMostLogBytes);
}

TEST_P(ChunkTest, AFirstChunkOrADisconnectionDropsAnUnfinishedRequest) {
    Connect();
    // A first chunk announcing 7 bytes is left unfinished, and the next whole request drops it, so
    // "X" is answered alone.
    client.SendChunk(kCommandChannel, "Hello", CHANNEL_FLAG_FIRST, 7);
    EXPECT_EQ(Ask(kCommandChannel, "X|"), "ERROR|Unknown command \"X\"");

    client.SendChunk(kCommandChannel, "Hello", CHANNEL_FLAG_FIRST, 7);
    // A disconnect also drops the unfinished "Hello". The lone last chunk "X|" is then served by
    // itself as the second write.
    client.FireInitEvent(CHANNEL_EVENT_DISCONNECTED);
    client.FireInitEvent(CHANNEL_EVENT_CONNECTED, "rdp-server");
    client.SendChunk(kCommandChannel, "X|", CHANNEL_FLAG_LAST, 7);
    ASSERT_EQ(client.writes.size(), 2u);
    EXPECT_EQ(client.CompleteWrite(1), "ERROR|Unknown command \"X\"");
}

// Chunks are joined per channel, so the interleaved pieces of "Hello|" and "Foo|" each make their
// own request.
TEST_P(ChunkTest, RequestsOnTheTwoChannelsAreJoinedEachOnItsOwn) {
    Connect();
    client.SendChunk(kCommandChannel, "Hel", CHANNEL_FLAG_FIRST, 6);
    client.SendChunk(kDataChannel, "Fo", CHANNEL_FLAG_FIRST, 4);
    client.SendChunk(kCommandChannel, "lo|", CHANNEL_FLAG_LAST, 6);
    client.SendChunk(kDataChannel, "o|", CHANNEL_FLAG_LAST, 4);
    ASSERT_EQ(client.writes.size(), 2u);
    EXPECT_EQ(client.CompleteWrite(0), "OK|Hello");
    EXPECT_EQ(client.CompleteWrite(1), "ERROR|Unknown command \"Foo\"");
}

TEST_P(ChunkTest, ARequestOverTheLimitIsDiscardedWithAnError) {
    Connect();
    // The largest accepted request is 65536 bytes: "Hello|" plus 65530 of padding. One byte more
    // is discarded before dispatch, logged with its size of 65537 and answered with an error, and
    // the next request is served normally.
    const std::string padding(65536 - 6, '.');
    EXPECT_EQ(Ask(kDataChannel, "Hello|" + padding), "OK|Hello");
    NewLines();

    EXPECT_EQ(Ask(kDataChannel, "Hello|" + padding + "."), "ERROR|Request too long");
    const Lines lines = NewLines();
    EXPECT_EQ(CountOf(lines, "OnVirtualChannelDataReceived"), 0);
    EXPECT_EQ(CountOf(lines, "! Request too long (65537 bytes), discarded"), 1);

    EXPECT_EQ(Ask(kDataChannel, "Hello|"), "OK|Hello");
}

}  // namespace
