#include "session.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <sstream>
#include <utility>
#include <vector>

namespace {

// A client whose answers the test decides; a reply that "does not come" is an empty answer.
class ScriptedClient : public Transport {
public:
    std::function<std::vector<ChannelMessage>(const std::string&)> answer =
        [](const std::string& request) {
            return std::vector<ChannelMessage>{{Channel::Data, "OK|" + request}};
        };
    std::vector<std::pair<Channel, std::string>> sent;
    std::deque<ChannelMessage> arriving;

    void Send(Channel channel, const std::string& text) override {
        sent.emplace_back(channel, text);
        for (ChannelMessage& reply : answer(text)) arriving.push_back(std::move(reply));
    }
    std::optional<ChannelMessage> Receive(std::chrono::milliseconds) override {
        if (arriving.empty()) return std::nullopt;
        ChannelMessage next = std::move(arriving.front());
        arriving.pop_front();
        return next;
    }
};

class SessionTest : public ::testing::Test {
protected:
    bool Run(const std::string& line) { return session.Run(*ParseLine(line)); }
    bool Printed(const std::string& text) const {
        return out.str().find(text) != std::string::npos;
    }

    ScriptedClient client;
    std::ostringstream out;
    Session session{client, out, std::chrono::milliseconds(5000), 1};
};

TEST_F(SessionTest, PrintsEachExchangeAndCountsOnlyWrongReplies) {
    EXPECT_TRUE(Run("Hello| => OK|Hello|"));
    EXPECT_TRUE(Printed("> Hello|\n< OK|Hello|  ("));
    // A wrong reply is a problem, but the next line can still be trusted.
    EXPECT_TRUE(Run("Hello| => OK|Hello"));
    EXPECT_TRUE(Printed("FAILED: expected exactly OK|Hello\n"));
    EXPECT_TRUE(Run("Hello| =^ OK|"));
    EXPECT_EQ(session.requests(), 3u);
    EXPECT_EQ(session.problems(), 1u);
    ASSERT_EQ(client.sent.size(), 3u);
    EXPECT_EQ(client.sent[0], std::make_pair(Channel::Command, std::string("Hello|")));
}

TEST_F(SessionTest, ALongReplyIsPrintedCutShortButCheckedWhole) {
    std::string digits;
    for (int i = 0; i < 100; ++i) digits += "0123456789";
    EXPECT_TRUE(Run("Echo|\\repeat{100}{0123456789}| => OK|Echo|" + digits + "|"));
    EXPECT_TRUE(Printed("< OK|Echo|0123456789"));
    EXPECT_TRUE(Printed("... (1009 bytes)  ("));
    EXPECT_EQ(session.problems(), 0u);
    EXPECT_TRUE(Run("Echo|\\repeat{100}{0123456789}| => OK|Echo|" + digits));
    EXPECT_EQ(session.problems(), 1u);
}

TEST_F(SessionTest, AMissingReplyStopsTheScriptAndALateOneIsNotTakenForTheNext) {
    client.answer = [](const std::string&) { return std::vector<ChannelMessage>{}; };
    EXPECT_TRUE(Run("!timeout 250"));
    EXPECT_FALSE(Run("Slow|"));
    EXPECT_TRUE(Printed("FAILED: no reply within 250 ms"));

    // The slow reply turns up after all, before the next request is sent.
    client.arriving.push_back({Channel::Data, "OK|Slow"});
    client.answer = [](const std::string&) {
        return std::vector<ChannelMessage>{{Channel::Data, "OK|Fast"}};
    };
    EXPECT_TRUE(Run("Fast| => OK|Fast"));
    EXPECT_TRUE(Printed("< OK|Slow\n  FAILED: a message nobody asked for"));
    EXPECT_TRUE(Printed("> Fast|\n< OK|Fast  ("));
    EXPECT_EQ(session.problems(), 2u);
}

TEST_F(SessionTest, AReplyOnTheCommandChannelIsWrongEvenWhenItsTextMatches) {
    client.answer = [](const std::string&) {
        return std::vector<ChannelMessage>{{Channel::Command, "OK|Hello"}};
    };
    EXPECT_TRUE(Run("Hello| => OK|Hello"));
    EXPECT_TRUE(Printed("< [on PlmCmd1] OK|Hello"));
    EXPECT_TRUE(Printed("FAILED: the reply came on PlmCmd1, not on PlmDta1"));
    EXPECT_EQ(session.problems(), 1u);
}

TEST_F(SessionTest, ChannelDirectiveMovesTheRequestsThatFollow) {
    EXPECT_TRUE(Run("!channel data"));
    EXPECT_TRUE(Run("Hello|"));
    EXPECT_TRUE(Printed("> Hello|  [on PlmDta1]"));
    ASSERT_EQ(client.sent.size(), 1u);
    EXPECT_EQ(client.sent[0].first, Channel::Data);
}

TEST_F(SessionTest, ASeriesPrintsOnlyItsFiguresAndStopsAtTheFirstWrongReply) {
    EXPECT_TRUE(Run("!repeat 5"));
    EXPECT_TRUE(Run("Hello| => OK|Hello|"));
    EXPECT_EQ(client.sent.size(), 5u);
    EXPECT_TRUE(Printed("> Hello|  (5 times)\n  5 round trips: median "));
    EXPECT_FALSE(Printed("< OK|Hello|"));
    EXPECT_EQ(session.requests(), 1u);
    EXPECT_EQ(session.problems(), 0u);

    int count = 0;
    client.answer = [&count](const std::string&) {
        return std::vector<ChannelMessage>{{Channel::Data, ++count == 3 ? "ERROR|Busy" : "OK|"}};
    };
    EXPECT_TRUE(Run("Get| => OK|"));
    EXPECT_EQ(client.sent.size(), 8u);
    EXPECT_TRUE(Printed("< ERROR|Busy  ("));
    EXPECT_TRUE(Printed("FAILED: expected exactly OK| (round trip 3 of 5)"));
    EXPECT_FALSE(Printed("3 round trips"));
    EXPECT_EQ(session.problems(), 1u);
}

TEST(SessionRepliesTest, EveryReplyGoesToTheRepliesStreamInFullOneLineEach) {
    ScriptedClient client;
    client.answer = [](const std::string& request) {
        const std::string reply =
            request == "Long|" ? "OK|" + std::string(400, '7') : std::string("a\nb\0c", 5);
        return std::vector<ChannelMessage>{{Channel::Data, reply}};
    };
    std::ostringstream out;
    std::ostringstream replies;
    Session session(client, out, std::chrono::milliseconds(5000), 1, &replies);
    session.Run(*ParseLine("Long|"));
    session.Run(*ParseLine("Short|"));
    // Not cut short, no \repeat for a run of one byte; line ends and zero bytes escaped, so that
    // each reply stays on its line.
    EXPECT_EQ(replies.str(), "OK|" + std::string(400, '7') + "\na\\nb\\x00c\n");
}

}  // namespace
