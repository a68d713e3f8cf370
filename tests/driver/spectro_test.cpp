/*
 * Exercises Spectro against two fake driver builds: the recording driver, which has every
 * function, and incomplete, which lacks Execute. RecordingDriverControl shows, through Calls(),
 * which driver functions Spectro called, so the tests can check that StopDriver precedes each
 * release of a loaded driver, except under the loader lock. A failed load must leave nothing bound
 * and must keep the loader's error code readable through platform::LastError.
 */
#include <gtest/gtest.h>

#include "driver/spectro.h"
#include "recording_driver_control.h"

namespace palumo::plugin {

namespace {

const std::string kComplete = RecordingDriverControl::LibraryPath("recording");
const std::string kIncomplete = RecordingDriverControl::LibraryPath("incomplete");
const std::uint32_t kModuleNotFound = 126;
const std::uint32_t kProcedureNotFound = 127;

TEST(Spectro, BindsAllFunctionsOfACompleteDriver) {
    RecordingDriverControl driver;
    Spectro spectro;
    ASSERT_TRUE(spectro.Load(kComplete));
    EXPECT_TRUE(spectro.IsLoaded());
    driver.SetAnswer("GetSerialNum", "SN-1");
    EXPECT_STREQ(spectro.GetSerialNum(), "SN-1");
    EXPECT_STREQ(spectro.Execute("x"), "");
    // GetSerialNum answers with what SetAnswer gave it, and Execute with no answer set gives an
    // empty string; each call is logged with its argument.
    EXPECT_EQ(driver.Calls(), "GetSerialNum()\nExecute(x)\n");
}

TEST(Spectro, RefusesADriverThatLacksAFunctionAndKeepsNothing) {
    Spectro spectro;
    EXPECT_FALSE(spectro.Load(kIncomplete));
    // LastError is read directly after the failed Load, and it holds the code for a missing
    // procedure.
    EXPECT_EQ(platform::LastError(), kProcedureNotFound);
    EXPECT_FALSE(spectro.IsLoaded());
    EXPECT_EQ(spectro.Connect, nullptr);
}

TEST(Spectro, AFailedLoadReleasesTheDriverLoadedBefore) {
    Spectro spectro;
    ASSERT_TRUE(spectro.Load(kComplete));
    // The earlier driver is released before the new path is tried, so the failed second Load
    // leaves Spectro empty, and the Unload that follows changes nothing.
    EXPECT_FALSE(spectro.Load(RecordingDriverControl::PluginFolder() + "/no-such-driver"));
    EXPECT_EQ(platform::LastError(), kModuleNotFound);
    EXPECT_FALSE(spectro.IsLoaded());
    EXPECT_EQ(spectro.Execute, nullptr);
    spectro.Unload();
    EXPECT_FALSE(spectro.IsLoaded());
}

TEST(Spectro, StopsTheDriverBeforeEachReleaseOfIt) {
    RecordingDriverControl driver;
    {
        Spectro spectro;
        ASSERT_TRUE(spectro.Load(kComplete));
        // Loading into an empty Spectro stops nothing. Reloading stops the old driver, a second
        // Unload stops nothing, and the destructor stops the last driver, for three calls in all.
        EXPECT_EQ(driver.Calls(), "");
        ASSERT_TRUE(spectro.Load(kComplete));
        EXPECT_EQ(driver.Calls(), "StopDriver()\n");
        spectro.Unload();
        spectro.Unload();
        EXPECT_EQ(driver.Calls(), "StopDriver()\nStopDriver()\n");
        ASSERT_TRUE(spectro.Load(kComplete));
    }
    EXPECT_EQ(driver.Calls(), "StopDriver()\nStopDriver()\nStopDriver()\n");
}

TEST(Spectro, StopsADriverFoundWantingAndKeepsTheLoadersError) {
    // The control watches the incomplete build, so its StopDriver is seen: the driver is stopped
    // once it is found wanting, yet LastError still holds the loader's code.
    RecordingDriverControl driver("incomplete");
    Spectro spectro;
    EXPECT_FALSE(spectro.Load(kIncomplete));
    EXPECT_EQ(platform::LastError(), kProcedureNotFound);
    EXPECT_STREQ(spectro.MissingFunction(), "Execute");
    EXPECT_EQ(driver.Calls(), "StopDriver()\n");
}

TEST(Spectro, UnderTheLoaderLockTheDriverIsReleasedUnstopped) {
    RecordingDriverControl driver;
    Spectro spectro;
    ASSERT_TRUE(spectro.Load(kComplete));
    // No call is recorded, because the library is released without StopDriver being called into
    // it.
    spectro.UnloadUnderLoaderLock();
    EXPECT_FALSE(spectro.IsLoaded());
    EXPECT_EQ(driver.Calls(), "");
}

TEST(Spectro, APathTooLongForTheLoaderFailsWithoutTouchingMemory) {
    Spectro spectro;
    ASSERT_TRUE(spectro.Load(kComplete));
    // A path of kMaxPathLength characters fails with its own error code and still releases the
    // driver loaded before.
    EXPECT_FALSE(spectro.Load(std::string(platform::kMaxPathLength, 'a')));
    EXPECT_FALSE(spectro.IsLoaded());
    EXPECT_EQ(platform::LastError(), 206u);
}

}  // namespace

}  // namespace palumo::plugin
