// The 31 driver functions, each a thin call into the one simulated instrument of the process.
#include <string>

#include "measurement_geometry.h"
#include "palumo/driver.h"
#include "simulated_instrument.h"

namespace {

sim::SimulatedInstrument theInstrument;
// Every text handed out lives here until the next call, as the plug-in copies it at once.
std::string answer;

// The instrument for a call that starts afresh: the last error only ever tells about the call
// before the one that reads it.
sim::SimulatedInstrument& Instrument() {
    theInstrument.ClearLastError();
    return theInstrument;
}

const char* Answer(std::string text) {
    answer = std::move(text);
    return answer.c_str();
}

std::string Text(const char* text) { return text != nullptr ? text : ""; }

}  // namespace

bool Connect() { return Instrument().Connect(); }
bool Disconnect() { return Instrument().Disconnect(); }
bool IsConnected() { return Instrument().IsConnected(); }
bool SetLanguage(unsigned short language) { return Instrument().SetLanguage(language); }
int GetAngles() { return Instrument(), sim::kAngleCount; }
int GetWavelengths() { return Instrument(), sim::kWavelengthCount; }
const char* GetAngleValue(int index) { return Answer(Instrument().AngleName(index)); }
int GetWavelengthValue(int index) { return Instrument().WavelengthAt(index); }
bool Measure() { return Instrument().Measure(); }
float GetSpectralData(int angle, int wavelength) {
    return Instrument().SpectralValue(angle, wavelength);
}
bool IsDataReady() { return Instrument().IsDataReady(); }
const char* GetSerialNum() { return Instrument(), "SIM-0001"; }
int GetCalStatus() { return static_cast<int>(Instrument().CalibrationState()); }
bool Calibrate() { return Instrument().Calibrate(); }
const char* GetCalSteps() { return Instrument(), Answer(sim::Calibration::StepList()); }
const char* GetCalMode() { return Answer(Instrument().CalibrationMode()); }
bool CalibrateStep(const char* step) { return Instrument().CalibrateStep(Text(step)); }
int GetCalProgress() { return Instrument().CalibrationProgress(); }
bool AbortCalibration() { return Instrument().AbortCalibration(); }
bool ClearSamples() { return Instrument().ClearSamples(), true; }
int GetSampleCount() { return Instrument().SampleCount(); }
bool SetCurrentSample(int index) { return Instrument().SetCurrentSample(index); }
float GetSampleData(int first, int second) { return Instrument().SampleValue(first, second); }
// The simulation has no configuration dialog; there is nothing to confirm.
bool Configure() { return Instrument(), true; }
const char* GetAvailableSettings() { return Answer(Instrument().AvailableSettings()); }
const char* GetSettingOptions(const char* setting) {
    return Answer(Instrument().SettingOptions(Text(setting)));
}
const char* GetOption(const char* option) { return Answer(Instrument().Option(Text(option))); }
bool SetOption(const char* option, const char* value) {
    return Instrument().SetOption(Text(option), Text(value));
}
int GetLastErrorCode() { return theInstrument.LastErrorCode(); }
const char* GetLastErrorString() { return Answer(theInstrument.LastErrorText()); }
const char* Execute(const char* command) { return Answer(Instrument().Execute(Text(command))); }
