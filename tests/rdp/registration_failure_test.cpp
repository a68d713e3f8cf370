// A registration the client refuses. Only on Linux, where the plug-in tells the user on standard
// error: on Windows it shows a message box, which would wait for a click.
#include "rdp_session_test.h"

namespace {

using RegistrationFailureTest = RdpSessionTest;
PALUMO_FOR_EVERY_CLIENT(RegistrationFailureTest);

TEST_P(RegistrationFailureTest, ARefusedRegistrationIsLoggedAndShownToTheUser) {
    client.initResult = CHANNEL_RC_TOO_MANY_CHANNELS;
    testing::internal::CaptureStderr();
    EXPECT_EQ(client.CallEntry(), FALSE);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Ombrelin: RDP Virtual channel Init Failed\n");
    EXPECT_EQ(NewLines(),
              (Lines{client.EntryName(), "Init", "InitVirtualChannels", "Command channel: PlmCmd1",
                     "Data channel: PlmDta1", "Virtual channel init failed (5)"}));
    EXPECT_EQ(log.Lines(false).back(), "Virtual channel init failed (5)");

    // Codes past INT_MAX are still printed as the unsigned numbers they are.
    client.initResult = 0x80000001;
    testing::internal::CaptureStderr();
    EXPECT_EQ(client.CallEntry(), FALSE);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(log.Lines(false).back(), "Virtual channel init failed (2147483649)");
}

}  // namespace
