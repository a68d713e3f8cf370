// A write's buffer stays the plug-in's until the client reports the write finished, however many
// requests come in between and in whatever order the client finishes them.
#include <set>

#include "rdp_session_test.h"

namespace {

using WriteCompletionTest = RdpSessionTest;
PALUMO_FOR_EVERY_CLIENT(WriteCompletionTest);

TEST_P(WriteCompletionTest, BuffersLastUntilTheClientFinishesTheirWrites) {
    Connect();
    client.Send(kCommandChannel, "Hello|");
    client.Send(kDataChannel, "IsConnected|");
    client.Send(kCommandChannel, "Nope|");
    // All three replies stay pending, because the fake client holds each write until the test
    // completes or cancels it.
    ASSERT_EQ(client.PendingWrites(), (std::vector<std::size_t>{0, 1, 2}));
    const std::set<LPVOID> userData{client.writes[0].userData, client.writes[1].userData,
                                    client.writes[2].userData};
    // Each write carries its own userData, so each completion event below names exactly one buffer
    // to release.
    EXPECT_EQ(userData.size(), 3u);
    NewLines();

    // Finishing the middle write first still yields that write's own reply, so the order of
    // finishing does not matter.
    EXPECT_EQ(client.CompleteWrite(1), "ERROR|No driver loaded");
    EXPECT_EQ(NewLines(), (Lines{"VirtualChannelOpenEvent", "-Event \"Write complete\""}));
    EXPECT_EQ(client.CancelWrite(0), "OK|Hello");
    EXPECT_EQ(NewLines(), (Lines{"VirtualChannelOpenEvent", "-Event \"Write cancelled\""}));
    EXPECT_EQ(Ask(kDataChannel, "Hello|"), "OK|Hello");
    EXPECT_EQ(client.CompleteWrite(2), "ERROR|Unknown command \"Nope\"");
}

TEST_P(WriteCompletionTest, UnknownOpenEventsOnlyLogTheirLine) {
    Connect();
    client.Send(kDataChannel, "Hello|");
    NewLines();
    // Zero, 13 and the largest UINT are event codes the plug-in does not handle.
    for (UINT event : {0u, 13u, 0xFFFFFFFFu}) {
        client.FireOpenEvent(kDataChannel, event, client.writes[0].userData,
                             client.writes[0].length);
        EXPECT_EQ(NewLines(), Lines{"VirtualChannelOpenEvent"}) << event;
    }
    // No unknown event released or re-sent the write, so it is still there to complete.
    EXPECT_EQ(client.writes.size(), 1u);
    EXPECT_EQ(client.CompleteWrite(0), "OK|Hello");
}

}  // namespace
