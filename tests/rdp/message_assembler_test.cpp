/*
 * Checks how MessageAssembler rebuilds one message from channel chunks marked with first and last
 * flags. A chunk with both flags is a whole message, and chunks join until the last one. A first
 * chunk or Reset drops whatever was gathered. A message past kMaxMessageLength is reported TooLong
 * together with its full length.
 */
#include <gtest/gtest.h>

#include "channel_api.h"
#include "rdp/message_assembler.h"

namespace palumo::plugin {

namespace {

using Outcome = MessageAssembler::Outcome;
const std::uint32_t kFirst = CHANNEL_FLAG_FIRST;
const std::uint32_t kLast = CHANNEL_FLAG_LAST;
// A chunk with neither flag continues the message being gathered.
const std::uint32_t kMiddle = 0;

TEST(MessageAssembler, ASingleChunkIsAWholeMessage) {
    MessageAssembler assembler;
    EXPECT_EQ(assembler.Add("Hello|", 6, kFirst | kLast), Outcome::Complete);
    EXPECT_EQ(assembler.Message(), "Hello|");
    // An empty chunk flagged both first and last still completes, giving an empty message.
    EXPECT_EQ(assembler.Add("", 0, kFirst | kLast), Outcome::Complete);
    EXPECT_EQ(assembler.Message(), "");
}

TEST(MessageAssembler, JoinsChunksUntilTheLastAndThenStartsAfresh) {
    MessageAssembler assembler;
    EXPECT_EQ(assembler.Add("Set", 3, kFirst), Outcome::Incomplete);
    EXPECT_EQ(assembler.Add("Option|", 7, kMiddle), Outcome::Incomplete);
    EXPECT_EQ(assembler.Add("a|b|", 4, kLast), Outcome::Complete);
    EXPECT_EQ(assembler.Message(), "SetOption|a|b|");
    // A last chunk with no first before it, after a completed message, is taken as a whole message
    // of its own.
    EXPECT_EQ(assembler.Add("x", 1, kLast), Outcome::Complete);
    EXPECT_EQ(assembler.Message(), "x");
}

TEST(MessageAssembler, AFirstChunkDropsAnUnfinishedMessageAndSoDoesReset) {
    MessageAssembler assembler;
    assembler.Add("lost", 4, kFirst);
    EXPECT_EQ(assembler.Add("new|", 4, kFirst | kLast), Outcome::Complete);
    EXPECT_EQ(assembler.Message(), "new|");
    assembler.Add("lost", 4, kFirst);
    assembler.Reset();
    EXPECT_EQ(assembler.Add("end|", 4, kLast), Outcome::Complete);
    EXPECT_EQ(assembler.Message(), "end|");
}

TEST(MessageAssembler, DiscardsAMessageLongerThanTheLimitAsAWhole) {
    MessageAssembler assembler;
    const std::string chunk(1600, 'a');
    EXPECT_EQ(assembler.Add(chunk.data(), 1600, kFirst), Outcome::Incomplete);
    for (int i = 1; i < 40; ++i) assembler.Add(chunk.data(), 1600, kMiddle);
    // The first chunk and 39 middle ones give 40 × 1600 = 64000 bytes, and this one makes 65600,
    // yet the result is still Incomplete: an overlong message is only reported when its last chunk
    // arrives.
    EXPECT_EQ(assembler.Add(chunk.data(), 1600, kMiddle), Outcome::Incomplete);  // 65600 bytes
    EXPECT_EQ(assembler.Add(chunk.data(), 100, kLast), Outcome::TooLong);
    // DiscardedLength counts every byte of the dropped message: 65600 plus the final 100 gives
    // 65700.
    EXPECT_EQ(assembler.DiscardedLength(), 65700u);
    // The next message is whole again; one of exactly the limit passes.
    const std::string limit(MessageAssembler::kMaxMessageLength, 'b');
    EXPECT_EQ(assembler.Add(limit.data(), static_cast<std::uint32_t>(limit.size()), kFirst | kLast),
              Outcome::Complete);
    EXPECT_EQ(assembler.Message().size(), MessageAssembler::kMaxMessageLength);
}

}  // namespace

}  // namespace palumo::plugin
