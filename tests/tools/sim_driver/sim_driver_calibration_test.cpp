// The calibration state machine, as GetCalStatus (0 not calibrated, 1 in progress, 2 calibrated),
// GetCalProgress and GetCalMode show it, and what it allows.
#include "sim_driver_fixture.h"

namespace {

using SimDriverCalibration = SimDriverTest;

// Before Connect both a single step and a full calibration fail with error 1; once connected, the
// steps go in the order GetCalSteps lists, each moving progress by half of 100, while GetCalMode
// names the step still wanted and is "" once all are done.
TEST_F(SimDriverCalibration, StepsLeadFromNotCalibratedToMeasuring) {
    EXPECT_STREQ(sim.GetCalSteps(), "white|black");
    EXPECT_FALSE(sim.CalibrateStep("white"));
    ExpectLastError(1);
    EXPECT_FALSE(sim.Calibrate());
    ExpectLastError(1);

    ASSERT_TRUE(sim.Connect());
    EXPECT_EQ(sim.GetCalStatus(), 0);
    EXPECT_EQ(sim.GetCalProgress(), 0);
    EXPECT_STREQ(sim.GetCalMode(), "white");

    ASSERT_TRUE(sim.CalibrateStep("white"));
    EXPECT_EQ(sim.GetCalStatus(), 1);
    EXPECT_EQ(sim.GetCalProgress(), 50);
    EXPECT_STREQ(sim.GetCalMode(), "black");
    EXPECT_FALSE(sim.Measure());
    ExpectLastError(2);

    // A step other than the one GetCalMode names, here one not even listed, fails with error 4 and
    // leaves progress at 50.
    EXPECT_FALSE(sim.CalibrateStep("grey"));
    ExpectLastError(4);
    EXPECT_EQ(sim.GetCalProgress(), 50);

    ASSERT_TRUE(sim.CalibrateStep("black"));
    EXPECT_EQ(sim.GetCalStatus(), 2);
    EXPECT_EQ(sim.GetCalProgress(), 100);
    EXPECT_STREQ(sim.GetCalMode(), "");
    EXPECT_TRUE(sim.Measure());
}

// A step on a calibrated instrument drops the calibration and counts as the first step of a new
// one, so "black" done first leaves "white" wanted and measuring refused.
TEST_F(SimDriverCalibration, AStepOnACalibratedInstrumentStartsOverAndCanBeAborted) {
    ConnectAndCalibrate();
    EXPECT_EQ(sim.GetCalStatus(), 2);
    ASSERT_TRUE(sim.CalibrateStep("black"));
    EXPECT_EQ(sim.GetCalStatus(), 1);
    EXPECT_EQ(sim.GetCalProgress(), 50);
    EXPECT_STREQ(sim.GetCalMode(), "white");
    EXPECT_FALSE(sim.Measure());

    EXPECT_TRUE(sim.AbortCalibration());
    EXPECT_EQ(sim.GetCalStatus(), 0);
    EXPECT_EQ(sim.GetCalProgress(), 0);
    // With nothing in progress a second abort fails with error 5.
    EXPECT_FALSE(sim.AbortCalibration());
    ExpectLastError(5);
}

// After a reconnect measuring fails with error 2, as it does before any calibration.
TEST_F(SimDriverCalibration, DisconnectingForgetsTheCalibration) {
    ConnectAndCalibrate();
    ASSERT_TRUE(sim.Disconnect());
    EXPECT_EQ(sim.GetCalStatus(), 0);
    ASSERT_TRUE(sim.Connect());
    EXPECT_FALSE(sim.Measure());
    ExpectLastError(2);
}

}  // namespace
