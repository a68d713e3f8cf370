// Measured spectra (shape, angle dependence, determinism) and the sample store.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "sim_driver_fixture.h"

namespace {

using Spectrum = std::vector<float>;

// Each test here starts connected and calibrated, so Measure can succeed from the first call.
class SimDriverMeasurement : public SimDriverTest {
protected:
    void SetUp() override {
        SimDriverTest::SetUp();
        ConnectAndCalibrate();
    }

    // EXPECT rather than ASSERT, so a refused sample or measurement is reported and the spectrum
    // is still read, as whatever GetSpectralData then returns.
    Spectrum Measured(const std::string& sample, int angle) {
        EXPECT_TRUE(sim.SetOption("Sample", sample.c_str()));
        EXPECT_TRUE(sim.Measure());
        return LastSpectrum(angle);
    }
    Spectrum LastSpectrum(int angle) {
        Spectrum spectrum;
        // 31 values, one per wavelength from 400 to 700 nm in steps of 10, as GetWavelengthValue
        // reports them.
        for (int index = 0; index < 31; ++index) {
            spectrum.push_back(sim.GetSpectralData(angle, index));
        }
        return spectrum;
    }
    static float At(const Spectrum& spectrum, int nanometres) {
        // Meant for multiples of 10 from 400 to 700: 650 nm gives index (650 - 400) / 10 = 25;
        // other values round down or fall outside the vector.
        return spectrum[(nanometres - 400) / 10];
    }
    static int PeakNanometres(const Spectrum& spectrum) {
        const auto peak = std::max_element(spectrum.begin(), spectrum.end());
        // max_element finds the first largest value, so a peak at index 5 reads as 400 + 10 * 5 =
        // 450 nm.
        return 400 + 10 * static_cast<int>(peak - spectrum.begin());
    }
};

// Every value must lie strictly between 0 and 100, neighbours may differ by less than 15, and
// measuring the same sample and angle again must give the identical spectrum.
TEST_F(SimDriverMeasurement, EverySampleReflectsSmoothlyWithinZeroToHundredPercentAndRepeats) {
    for (const char* sample : {"White", "Black", "Red", "Blue", "Silver"}) {
        for (int angle = 0; angle < 5; ++angle) {
            const Spectrum spectrum = Measured(sample, angle);
            for (int index = 0; index < 31; ++index) {
                EXPECT_GT(spectrum[index], 0.0f) << sample << " " << angle << " " << index;
                EXPECT_LT(spectrum[index], 100.0f) << sample << " " << angle << " " << index;
                if (index > 0) {
                    EXPECT_LT(std::fabs(spectrum[index] - spectrum[index - 1]), 15.0f);
                }
            }
            // Exact equality of float vectors: repeated measurements must be bit for bit the same.
            EXPECT_EQ(Measured(sample, angle), spectrum) << sample;
        }
    }
}

TEST_F(SimDriverMeasurement, SamplesHaveTheColoursTheirNamesPromise) {
    const Spectrum red = Measured("Red", 2);
    // Red reflects more than four times as much at 650 nm as at 500 nm and still rises from 600 to
    // 700 nm.
    EXPECT_GT(At(red, 650), 4 * At(red, 500));
    EXPECT_GT(At(red, 700), At(red, 600));
    const Spectrum blue = Measured("Blue", 2);
    EXPECT_GE(PeakNanometres(blue), 430);
    EXPECT_LE(PeakNanometres(blue), 480);
    const Spectrum white = Measured("White", 2);
    const Spectrum black = Measured("Black", 2);
    EXPECT_GT(*std::min_element(white.begin(), white.end()), 80.0f);
    EXPECT_LT(*std::max_element(black.begin(), black.end()), 10.0f);
    const Spectrum silver = Measured("Silver", 2);
    const auto range = std::minmax_element(silver.begin(), silver.end());
    // Silver is flat: its highest value exceeds its lowest by less than a fifth of the lowest.
    EXPECT_LT(*range.second - *range.first, 0.2f * *range.first);
}

TEST_F(SimDriverMeasurement, MetallicsDarkenAwayFromTheGlossWhileSolidsBarelyChange) {
    for (const char* metallic : {"Silver", "Red", "Blue"}) {
        ASSERT_TRUE(sim.SetOption("Sample", metallic));
        ASSERT_TRUE(sim.Measure());
        for (int angle = 1; angle < 5; ++angle) {
            // Both angles are read from the one measurement above, so each step away from the
            // gloss angle must cut 650 nm by more than a tenth.
            EXPECT_LT(At(LastSpectrum(angle), 650), 0.9f * At(LastSpectrum(angle - 1), 650))
                << metallic << " " << angle;
        }
    }
    // Silver at the first angle is over five times brighter at 550 nm than at the last, while
    // white stays within 3 across the same angles.
    EXPECT_GT(At(Measured("Silver", 0), 550), 5 * At(Measured("Silver", 4), 550));
    EXPECT_NEAR(At(Measured("White", 0), 600), At(Measured("White", 4), 600), 3.0f);
}

TEST_F(SimDriverMeasurement, TheUltravioletFilterTakesOnlyTheBrightenerOfTheWhite) {
    const Spectrum brightened = Measured("White", 2);
    const Spectrum red = Measured("Red", 2);
    // Set once, the filter stays on for the measurements that follow.
    ASSERT_TRUE(sim.SetOption("Filter|UV", "on"));
    const Spectrum filtered = Measured("White", 2);
    // Filtering takes more than 5 off white at 440 nm but leaves 600 nm exactly as it was, and red
    // measures the same as without the filter.
    EXPECT_GT(At(brightened, 440), At(filtered, 440) + 5.0f);
    EXPECT_FLOAT_EQ(At(brightened, 600), At(filtered, 600));
    EXPECT_EQ(Measured("Red", 2), red);
}

TEST_F(SimDriverMeasurement, MeasurementsAreStoredAndAnyStoredOneCanBeRead) {
    // With nothing stored, reading a sample gives -1 and error 7.
    EXPECT_EQ(sim.GetSampleData(0, 0), -1.0f);
    ExpectLastError(7);
    const float red = At(Measured("Red", 0), 700);
    const float blue = At(Measured("Blue", 0), 700);
    ASSERT_NE(red, blue);
    EXPECT_EQ(sim.GetSampleCount(), 2);
    // The arguments are angle and wavelength index; the sample read is the current one, here the
    // latest measured, blue.
    EXPECT_EQ(sim.GetSampleData(0, 30), blue);

    ASSERT_TRUE(sim.SetCurrentSample(0));
    // Stored samples are numbered in measuring order, so 0 is red, while GetSpectralData still
    // gives the last measurement.
    EXPECT_EQ(sim.GetSampleData(0, 30), red);
    EXPECT_EQ(sim.GetSpectralData(0, 30), blue);
    // With two samples stored, index 2 is refused with error 3 and the current sample stays 0.
    EXPECT_FALSE(sim.SetCurrentSample(2));
    ExpectLastError(3);
    EXPECT_EQ(sim.GetSampleData(0, 30), red);

    EXPECT_TRUE(sim.ClearSamples());
    EXPECT_EQ(sim.GetSampleCount(), 0);
    EXPECT_EQ(sim.GetSampleData(0, 30), -1.0f);
    ExpectLastError(7);
}

// Before any measurement no data is ready and reading it gives -1 with error 6.
TEST_F(SimDriverMeasurement, AFailedMeasurementLeavesNoDataToRead) {
    EXPECT_FALSE(sim.IsDataReady());
    EXPECT_EQ(sim.GetSpectralData(0, 0), -1.0f);
    ExpectLastError(6);
    ASSERT_TRUE(sim.Measure());
    EXPECT_TRUE(sim.IsDataReady());
    ASSERT_TRUE(sim.Disconnect());
    // The measurement refused after disconnecting also withdraws the earlier data, yet the sample
    // stored by the successful one stays.
    EXPECT_FALSE(sim.Measure());
    EXPECT_FALSE(sim.IsDataReady());
    EXPECT_EQ(sim.GetSpectralData(0, 0), -1.0f);
    ExpectLastError(6);
    EXPECT_EQ(sim.GetSampleCount(), 1);
}

}  // namespace
