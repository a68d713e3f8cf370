/*
 * Checks Session, which sends each parsed request through the client to an AnsweringChannel and
 * prints the exchange. It checks each reply against its expectation and counts requests and
 * problems. Directives change the timeout, the repeat count or the channel, and a channel change
 * goes to the callback, which this fixture records. Replies that arrive late, or that nobody asked
 * for, are handled before the next request.
 */
#include "session.h"

#include <gtest/gtest.h>

#include <sstream>
#include <utility>
#include <vector>

#include "answering_channel.h"

namespace {

using palumo::server::RequestChannel;

class SessionTest : public ::testing::Test {
protected:
    bool Run(const std::string& line) { return session.Run(*ParseLine(line)); }
    bool Printed(const std::string& text) const {
        return out.str().find(text) != std::string::npos;
    }

    Plugin plugin;
    // A view of the fake plug-in, so tests can change its answers and read what was sent.
    AnsweringChannel& client = *plugin.channel;
    std::vector<RequestChannel> switches;
    std::ostringstream out;
    // Sessions start with a 5000 ms reply timeout and one round trip per request.
    Session session{plugin.client, [this](RequestChannel to) { switches.push_back(to); }, out,
                    std::chrono::milliseconds(5000), 1};
};

TEST_F(SessionTest, PrintsEachExchangeAndCountsOnlyWrongReplies) {
    EXPECT_TRUE(Run("Hello| => OK|Hello|"));
    // Each exchange prints "> request" and "< reply" with its time in parentheses.
    EXPECT_TRUE(Printed("> Hello|\n< OK|Hello|  ("));
    // A wrong reply is a problem, but the next line can still be trusted.
    EXPECT_TRUE(Run("Hello| => OK|Hello"));
    EXPECT_TRUE(Printed("FAILED: expected exactly OK|Hello\n"));
    EXPECT_TRUE(Run("Hello| =^ OK|"));
    EXPECT_EQ(session.requests(), 3u);
    EXPECT_EQ(session.problems(), 1u);
    ASSERT_EQ(client.sent.size(), 3u);
    EXPECT_EQ(client.sent[0], "Hello|");
}

TEST_F(SessionTest, ALongReplyIsPrintedCutShortButCheckedWhole) {
    std::string digits;
    for (int i = 0; i < 100; ++i) digits += "0123456789";
    EXPECT_TRUE(Run("Echo|\\repeat{100}{0123456789}| => OK|Echo|" + digits + "|"));
    EXPECT_TRUE(Printed("< OK|Echo|0123456789"));
    // The reply is 1009 bytes: "OK|Echo|" (8) plus 1000 digits plus "|". It is printed cut short
    // with its length.
    EXPECT_TRUE(Printed("... (1009 bytes)  ("));
    EXPECT_EQ(session.problems(), 0u);
    EXPECT_TRUE(Run("Echo|\\repeat{100}{0123456789}| => OK|Echo|" + digits));
    // The second expectation lacks the final '|', and it fails, so the whole reply is compared,
    // not the shown part.
    EXPECT_EQ(session.problems(), 1u);
}

TEST_F(SessionTest, AMissingReplyIsAProblemAndTheLateOneIsNotTakenForTheNext) {
    // The fake answers nothing, so the request waits out the 250 ms timeout and counts as a
    // problem.
    client.answer = [](const std::string&) { return std::vector<std::string>{}; };
    EXPECT_TRUE(Run("!timeout 250"));
    EXPECT_TRUE(Run("Slow|"));
    EXPECT_TRUE(Printed("FAILED: no reply to Slow| within 250 ms"));

    // The slow reply turns up after all, before the next request is sent: shown, not a problem.
    client.arriving.push_back("OK|Slow");
    client.answer = [](const std::string& request) {
        return std::vector<std::string>{"OK|" + request};
    };
    EXPECT_TRUE(Run("Fast| => OK|Fast|"));
    // A reply already waiting before the next request is shown as late and is not counted.
    EXPECT_TRUE(Printed("< OK|Slow  (late, for a request given up on)"));
    EXPECT_TRUE(Printed("> Fast|\n< OK|Fast|  ("));
    // A message after that is one nobody asked for.
    client.arriving.push_back("OK|Stray");
    EXPECT_TRUE(Run("Hello| => OK|Hello|"));
    // A second waiting message has no request left to belong to, which makes the second problem.
    EXPECT_TRUE(Printed("< OK|Stray\n  FAILED: a message nobody asked for"));
    EXPECT_EQ(session.problems(), 2u);
}

TEST_F(SessionTest, ALateReplyNotYetInIsSetAsideBeforeTheNextRequest) {
    client.answer = [](const std::string&) { return std::vector<std::string>{}; };
    EXPECT_TRUE(Run("!timeout 250"));
    EXPECT_TRUE(Run("Slow|"));
    // The plug-in answers in order: the slow reply, then the greeting the client sends to get back
    // in step, then the next request.
    client.answer = [](const std::string& request) {
        // The slow reply arrives only with the answer to "Hello|", so the session sends "Hello|"
        // before "Fast|" and matches each reply to its request.
        return request == "Hello|" ? std::vector<std::string>{"OK|Slow", "OK|Hello"}
                                   : std::vector<std::string>{"OK|" + request};
    };
    EXPECT_TRUE(Run("Fast| => OK|Fast|"));
    EXPECT_EQ(client.sent, (std::vector<std::string>{"Slow|", "Hello|", "Fast|"}));
    // Only the timed-out request is a problem; the set-aside late reply is not.
    EXPECT_EQ(session.problems(), 1u);
}

TEST_F(SessionTest, ChannelDirectiveMovesTheRequestsThatFollow) {
    EXPECT_TRUE(Run("!channel data"));
    EXPECT_TRUE(Run("Hello|"));
    // Requests after the directive are labelled with their channel, and the callback receives the
    // switch once.
    EXPECT_TRUE(Printed("> Hello|  [on PlmDta1]"));
    EXPECT_EQ(switches, std::vector<RequestChannel>{RequestChannel::Data});
}

TEST_F(SessionTest, ASeriesPrintsOnlyItsFiguresAndStopsAtTheFirstWrongReply) {
    EXPECT_TRUE(Run("!repeat 5"));
    EXPECT_TRUE(Run("Hello| => OK|Hello|"));
    EXPECT_EQ(client.sent.size(), 5u);
    // Five round trips are sent but count as one request. Only the summary figures are printed,
    // not each reply.
    EXPECT_TRUE(Printed("> Hello|  (5 times)\n  5 round trips: median "));
    EXPECT_FALSE(Printed("< OK|Hello|"));
    EXPECT_EQ(session.requests(), 1u);
    EXPECT_EQ(session.problems(), 0u);

    int count = 0;
    client.answer = [&count](const std::string&) {
        // The third answer is wrong, so the series stops there: 5 + 3 = 8 sends. The wrong reply
        // is printed with its round-trip number, and no summary is given.
        return std::vector<std::string>{++count == 3 ? "ERROR|Busy" : "OK|"};
    };
    EXPECT_TRUE(Run("Get| => OK|"));
    EXPECT_EQ(client.sent.size(), 8u);
    EXPECT_TRUE(Printed("< ERROR|Busy  ("));
    EXPECT_TRUE(Printed("FAILED: expected exactly OK| (round trip 3 of 5)"));
    EXPECT_FALSE(Printed("3 round trips"));
    EXPECT_EQ(session.problems(), 1u);
}

TEST(SessionRepliesTest, EveryReplyGoesToTheRepliesStreamInFullOneLineEach) {
    Plugin plugin;
    plugin.channel->answer = [](const std::string& request) {
        const std::string reply =
            request == "Long|" ? "OK|" + std::string(400, '7') : std::string("a\nb\0c", 5);
        return std::vector<std::string>{reply};
    };
    std::ostringstream out;
    std::ostringstream replies;
    Session session(
        plugin.client, [](RequestChannel) {}, out, std::chrono::milliseconds(5000), 1, &replies);
    session.Run(*ParseLine("Long|"));
    session.Run(*ParseLine("Short|"));
    // Not cut short, no \repeat for a run of one byte; line ends and zero bytes escaped, so that
    // each reply stays on its line.
    EXPECT_EQ(replies.str(), "OK|" + std::string(400, '7') + "\na\\nb\\x00c\n");
}

}  // namespace
