// The whole simulated instrument: connection, calibration, measuring, sample store, settings and
// the last error, with the answers the driver exports hand on.
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "calibration.h"
#include "error_messages.h"
#include "options.h"
#include "sample_spectra.h"
#include "sample_store.h"

namespace sim {

class SimulatedInstrument {
public:
    // What a failed call that answers a number or a spectral value returns.
    static const int kFailedNumber = -1;

    // Connecting is instant and always succeeds; disconnecting forgets the calibration, as an
    // instrument does that is switched off.
    bool Connect();
    bool Disconnect();
    bool IsConnected() const;
    bool SetLanguage(unsigned short languageId);

    // "" for an index that is no angle.
    std::string AngleName(int index);
    int WavelengthAt(int index);

    CalibrationStatus CalibrationState() const;
    bool Calibrate();
    bool CalibrateStep(const std::string& step);
    bool AbortCalibration();
    int CalibrationProgress() const;
    // The step the instrument waits for; "" when calibrated.
    std::string CalibrationMode() const;

    // Measures the sample the "Sample" setting names and stores it as the current sample.
    bool Measure();
    // Whether the last Measure succeeded.
    bool IsDataReady() const;
    float SpectralValue(int angle, int wavelength);

    void ClearSamples();
    int SampleCount() const;
    bool SetCurrentSample(int index);
    float SampleValue(int angle, int wavelength);

    std::string SettingOptions(const std::string& setting);
    std::string Option(const std::string& setting);
    bool SetOption(const std::string& setting, const std::string& value);
    std::string AvailableSettings() const;

    // Free text commands: "version", "ping", "reset" (back to the state after loading), "fail"
    // (always fails) and "slow N" (Measure and calibration take N milliseconds from now on, so
    // that a server's timeouts can be tried). "" for a failed or unknown command.
    std::string Execute(const std::string& command);

    void ClearLastError();
    int LastErrorCode() const;
    std::string LastErrorText() const;

    // The longest a slow instrument may take: long enough for any timeout worth trying.
    static const unsigned long kLongestDurationMs = 60000;

private:
    bool Fail(ErrorCode code);
    std::string SetDuration(const std::string& milliseconds);
    // Takes the time that measuring and calibrating take.
    void TakeTime() const;
    float FailedValue(ErrorCode code);
    float ValueOf(const Reading* reading, ErrorCode missing, int angle, int wavelength);

    bool connected_ = false;
    Language language_ = Language::kEnglish;
    ErrorCode lastError_ = ErrorCode::kNone;
    Calibration calibration_;
    Options options_;
    // Empty unless the last Measure succeeded.
    std::optional<Reading> lastReading_;
    SampleStore samples_;
    std::chrono::milliseconds duration_{0};
};

}  // namespace sim
