/*
 * Implements each driver call on in-memory state. A failing call stores its ErrorCode through Fail
 * and answers false, "" or kFailedNumber, and that code stays until another failure,
 * ClearLastError or a reset. Measure needs a connection and a completed calibration, waits the
 * configured duration, computes the reading from the Sample and ultraviolet settings, and keeps it
 * as the last reading and as the newest, current stored sample. SpectralValue reads the last
 * reading and SampleValue the current stored one, both through ValueOf.
 */
#include "simulated_instrument.h"

#include <thread>

#include "measurement_geometry.h"
#include "text/whole_number.h"

namespace sim {

namespace {

// "slow 3000": Measure and calibration take three seconds.
const char kSlow[] = "slow ";

}  // namespace

bool SimulatedInstrument::Connect() {
    connected_ = true;
    return true;
}

bool SimulatedInstrument::Disconnect() {
    connected_ = false;
    // The calibration is forgotten even when already disconnected, so it must be redone after the
    // next Connect.
    calibration_.Forget();
    return true;
}

bool SimulatedInstrument::IsConnected() const { return connected_; }

bool SimulatedInstrument::SetLanguage(unsigned short languageId) {
    if (!LanguageOfId(languageId, &language_)) return Fail(ErrorCode::kUnsupportedLanguage);
    return true;
}

std::string SimulatedInstrument::AngleName(int index) {
    if (!IsAngleIndex(index)) {
        Fail(ErrorCode::kIndexOutOfRange);
        return "";
    }
    return sim::AngleName(index);
}

int SimulatedInstrument::WavelengthAt(int index) {
    if (!IsWavelengthIndex(index)) {
        Fail(ErrorCode::kIndexOutOfRange);
        return kFailedNumber;
    }
    return Wavelength(index);
}

CalibrationStatus SimulatedInstrument::CalibrationState() const { return calibration_.Status(); }

bool SimulatedInstrument::Calibrate() {
    if (!connected_) return Fail(ErrorCode::kNotConnected);
    // The wait comes first, so the call blocks for the whole "slow" duration before the
    // calibration counts as done.
    TakeTime();
    calibration_.CompleteAllSteps();
    return true;
}

bool SimulatedInstrument::CalibrateStep(const std::string& step) {
    if (!connected_) return Fail(ErrorCode::kNotConnected);
    // The wait comes before the step is checked, so an unknown step also takes the full duration.
    TakeTime();
    if (!calibration_.CompleteStep(step)) return Fail(ErrorCode::kUnknownCalibrationStep);
    return true;
}

bool SimulatedInstrument::AbortCalibration() {
    if (!calibration_.Abort()) return Fail(ErrorCode::kNoCalibrationInProgress);
    return true;
}

int SimulatedInstrument::CalibrationProgress() const { return calibration_.ProgressPercent(); }

std::string SimulatedInstrument::CalibrationMode() const { return calibration_.NextStep(); }

bool SimulatedInstrument::Measure() {
    // Cleared before any check, so a failed Measure also leaves IsDataReady false and makes
    // SpectralValue fail with kNoMeasurement.
    lastReading_.reset();
    if (!connected_) return Fail(ErrorCode::kNotConnected);
    if (calibration_.Status() != CalibrationStatus::kCalibrated) {
        return Fail(ErrorCode::kNotCalibrated);
    }
    TakeTime();
    lastReading_ = ReflectanceOf(options_.Sample(), options_.UltravioletIncluded());
    // Adding also makes this reading the current sample, so SampleValue matches SpectralValue
    // until SetCurrentSample picks another.
    samples_.Add(*lastReading_);
    return true;
}

bool SimulatedInstrument::IsDataReady() const { return lastReading_.has_value(); }

float SimulatedInstrument::SpectralValue(int angle, int wavelength) {
    const Reading* reading = lastReading_ ? &*lastReading_ : nullptr;
    return ValueOf(reading, ErrorCode::kNoMeasurement, angle, wavelength);
}

void SimulatedInstrument::ClearSamples() { samples_.Clear(); }

int SimulatedInstrument::SampleCount() const { return samples_.Count(); }

bool SimulatedInstrument::SetCurrentSample(int index) {
    if (!samples_.Select(index)) return Fail(ErrorCode::kIndexOutOfRange);
    return true;
}

float SimulatedInstrument::SampleValue(int angle, int wavelength) {
    return ValueOf(samples_.Current(), ErrorCode::kNoCurrentSample, angle, wavelength);
}

std::string SimulatedInstrument::AvailableSettings() const { return options_.ListedSettings(); }

std::string SimulatedInstrument::SettingOptions(const std::string& setting) {
    std::string choices;
    if (!options_.Choices(setting, &choices)) Fail(ErrorCode::kUnknownOption);
    return choices;
}

std::string SimulatedInstrument::Option(const std::string& setting) {
    std::string value;
    if (!options_.Get(setting, &value)) Fail(ErrorCode::kUnknownOption);
    return value;
}

bool SimulatedInstrument::SetOption(const std::string& setting, const std::string& value) {
    const ErrorCode error = options_.Set(setting, value);
    if (error != ErrorCode::kNone) return Fail(error);
    return true;
}

std::string SimulatedInstrument::Execute(const std::string& command) {
    if (command == "version") return "sim 1.0";
    if (command == "ping") return "pong";
    if (command == "reset") {
        *this = SimulatedInstrument();
        return "ok";
    }
    // sizeof counts the terminating null, so 5 characters are compared, and "slow 3000" leaves
    // "3000" for SetDuration.
    if (command.compare(0, sizeof kSlow - 1, kSlow) == 0) {
        return SetDuration(command.substr(sizeof kSlow - 1));
    }
    Fail(command == "fail" ? ErrorCode::kCommandFailed : ErrorCode::kUnknownCommand);
    return "";
}

void SimulatedInstrument::ClearLastError() { lastError_ = ErrorCode::kNone; }

int SimulatedInstrument::LastErrorCode() const { return static_cast<int>(lastError_); }

std::string SimulatedInstrument::LastErrorText() const { return ErrorText(lastError_, language_); }

std::string SimulatedInstrument::SetDuration(const std::string& milliseconds) {
    const std::optional<unsigned long> duration =
        palumo::text::WholeNumber<unsigned long>(milliseconds, 0, kLongestDurationMs);
    // WholeNumber gets the bounds 0 and kLongestDurationMs; without a result the old duration
    // stays and "" is answered.
    if (!duration) {
        Fail(ErrorCode::kValueNotAllowed);
        return "";
    }
    duration_ = std::chrono::milliseconds(*duration);
    return "ok";
}

// With the default zero duration sleep_for returns at once, so calls are instant until "slow N" is
// given.
void SimulatedInstrument::TakeTime() const { std::this_thread::sleep_for(duration_); }

bool SimulatedInstrument::Fail(ErrorCode code) {
    lastError_ = code;
    return false;
}

float SimulatedInstrument::FailedValue(ErrorCode code) {
    Fail(code);
    return kFailedNumber;
}

float SimulatedInstrument::ValueOf(const Reading* reading, ErrorCode missing, int angle,
                                   int wavelength) {
    // Indices are checked before the reading, so a bad index reports kIndexOutOfRange even when
    // nothing was measured.
    if (!IsAngleIndex(angle) || !IsWavelengthIndex(wavelength)) {
        return FailedValue(ErrorCode::kIndexOutOfRange);
    }
    if (reading == nullptr) return FailedValue(missing);
    return (*reading)[angle][wavelength];
}

}  // namespace sim
