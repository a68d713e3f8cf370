// The built sim library, bound through the plug-in's own driver binding, so the tests see what a
// server sees behind the plug-in. Every test starts from the state after loading.
#pragma once

#include <gtest/gtest.h>

#include "driver/spectro.h"

class SimDriverTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(sim.IsLoaded()) << "cannot load " << SIM_DRIVER_PATH;
        ASSERT_STREQ(sim.Execute("reset"), "ok");
    }

    void ConnectAndCalibrate() {
        ASSERT_TRUE(sim.Connect());
        ASSERT_TRUE(sim.Calibrate());
    }
    void ExpectLastError(int code) { EXPECT_EQ(sim.GetLastErrorCode(), code); }

    palumo::plugin::Spectro& sim = Sim();

private:
    static palumo::plugin::Spectro& Sim() {
        static palumo::plugin::Spectro spectro;
        if (!spectro.IsLoaded()) spectro.Load(SIM_DRIVER_PATH);
        return spectro;
    }
};
