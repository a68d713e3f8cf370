// Records each call as "Name(arguments)" and answers with the text configured for that name:
// "true"/"false" for flags, a number for counts and values, the text itself for strings, and
// "<null>" for a null string pointer. Unconfigured functions answer true, 0 or "".
#include <cstdlib>
#include <map>
#include <string>

#include "palumo/driver.h"

extern "C" {
// Stores the answer text under the function's name; a later answer for the same name replaces the
// earlier one.
PALUMO_DRIVER_EXPORT void RecordingDriverSetAnswer(const char* function, const char* answer);
// The pointer looks into the call log, so it can change with the next recorded call or reset.
PALUMO_DRIVER_EXPORT const char* RecordingDriverCalls();
PALUMO_DRIVER_EXPORT void RecordingDriverReset();
}

namespace {

// Keyed by each export's __func__, such as "GetAngles", which is the name tests pass to
// RecordingDriverSetAnswer.
std::map<std::string, std::string> answers;
std::string calls;
// Holds the last string answer, so the pointer Text returns stays valid until the next Text call.
std::string textAnswer;

// Null when nothing is configured, so each converter below picks its own default.
const std::string* Answer(const char* function) {
    const auto found = answers.find(function);
    return found == answers.end() ? nullptr : &found->second;
}

void Record(const char* function, const std::string& arguments = std::string()) {
    calls += std::string(function) + "(" + arguments + ")\n";
}

// Only the exact text "true" gives true once an answer is set; for example, "1" or "TRUE" gives
// false.
bool Flag(const char* function) {
    const std::string* answer = Answer(function);
    return answer == nullptr || *answer == "true";
}

// atoi reads the leading digits, so "12abc" gives 12 and "abc" gives 0.
int Number(const char* function) {
    const std::string* answer = Answer(function);
    return answer == nullptr ? 0 : std::atoi(answer->c_str());
}

float Value(const char* function) {
    const std::string* answer = Answer(function);
    return answer == nullptr ? 0.0f : std::strtof(answer->c_str(), nullptr);
}

// "<null>" returns before textAnswer is written, so it leaves the previous string as it was.
const char* Text(const char* function) {
    const std::string* answer = Answer(function);
    if (answer != nullptr && *answer == "<null>") return nullptr;
    textAnswer = answer == nullptr ? "" : *answer;
    return textAnswer.c_str();
}

// For example, (3, 7) gives "3,7", which is logged as "GetSpectralData(3,7)".
std::string Pair(int first, int second) {
    return std::to_string(first) + "," + std::to_string(second);
}

}  // namespace

void RecordingDriverSetAnswer(const char* function, const char* answer) {
    answers[function] = answer;
}
const char* RecordingDriverCalls() { return calls.c_str(); }
// textAnswer is left alone; only the answers and the log start afresh.
void RecordingDriverReset() {
    answers.clear();
    calls.clear();
}

// The comma operator runs Record before the answer is read, so every call is logged whatever it
// answers.
bool Connect() { return Record(__func__), Flag(__func__); }
bool Disconnect() { return Record(__func__), Flag(__func__); }
bool IsConnected() { return Record(__func__), Flag(__func__); }
bool SetLanguage(unsigned short language) {
    return Record(__func__, std::to_string(language)), Flag(__func__);
}
int GetAngles() { return Record(__func__), Number(__func__); }
int GetWavelengths() { return Record(__func__), Number(__func__); }
const char* GetAngleValue(int index) {
    return Record(__func__, std::to_string(index)), Text(__func__);
}
int GetWavelengthValue(int index) {
    return Record(__func__, std::to_string(index)), Number(__func__);
}
bool Measure() { return Record(__func__), Flag(__func__); }
float GetSpectralData(int angle, int wavelength) {
    return Record(__func__, Pair(angle, wavelength)), Value(__func__);
}
bool IsDataReady() { return Record(__func__), Flag(__func__); }
const char* GetSerialNum() { return Record(__func__), Text(__func__); }
int GetCalStatus() { return Record(__func__), Number(__func__); }
bool Calibrate() { return Record(__func__), Flag(__func__); }
const char* GetCalSteps() { return Record(__func__), Text(__func__); }
const char* GetCalMode() { return Record(__func__), Text(__func__); }
bool CalibrateStep(const char* step) { return Record(__func__, step), Flag(__func__); }
int GetCalProgress() { return Record(__func__), Number(__func__); }
bool AbortCalibration() { return Record(__func__), Flag(__func__); }
bool ClearSamples() { return Record(__func__), Flag(__func__); }
int GetSampleCount() { return Record(__func__), Number(__func__); }
bool SetCurrentSample(int index) { return Record(__func__, std::to_string(index)), Flag(__func__); }
float GetSampleData(int first, int second) {
    return Record(__func__, Pair(first, second)), Value(__func__);
}
bool Configure() { return Record(__func__), Flag(__func__); }
const char* GetAvailableSettings() { return Record(__func__), Text(__func__); }
const char* GetSettingOptions(const char* setting) {
    return Record(__func__, setting), Text(__func__);
}
const char* GetOption(const char* option) { return Record(__func__, option), Text(__func__); }
bool SetOption(const char* option, const char* value) {
    // For example, SetOption("gain", "2") is logged as "SetOption(gain,2)".
    return Record(__func__, std::string(option) + "," + value), Flag(__func__);
}
int GetLastErrorCode() { return Record(__func__), Number(__func__); }
const char* GetLastErrorString() { return Record(__func__), Text(__func__); }
#ifndef RECORDING_DRIVER_WITHOUT_EXECUTE
// Defining RECORDING_DRIVER_WITHOUT_EXECUTE builds a driver without this export.
const char* Execute(const char* command) { return Record(__func__, command), Text(__func__); }
#endif
// Records the call and answers nothing.
void StopDriver() { Record(__func__); }
