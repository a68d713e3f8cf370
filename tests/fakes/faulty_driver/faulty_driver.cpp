// A small driver that the checker finds conformant, and copies of it with one fault each, chosen
// when it is built (FAULTY_DRIVER_FAULT). Missing exports are made by renaming functions when
// building it, StopDriver among them.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "faulty_driver_platform.h"
#include "palumo/driver.h"

namespace {

enum class Fault {
    kNone,
    kNullTexts,
    kHang,
    kCrash,
    kWrongGeometry,
    kWorkerThread,    // a thread from Connect on, which only StopDriver ends
    kUncheckedIndex,  // data past the wavelengths, and an index used unchecked
    kStackText,       // a text in a local buffer
    kStaysLoaded,     // a library that is not released
    kExitInConnect,   // ends the process in Connect
    kForgedReport,    // writes a report's end into every open pipe, then ends the process
    kHelperProcess,   // starts a process that runs for an hour
};
constexpr Fault kFault = Fault::FAULTY_DRIVER_FAULT;

#ifndef FAULTY_DRIVER_EXIT_STATUS
#define FAULTY_DRIVER_EXIT_STATUS 0
#endif

const int kAngles = 3;
const char* const kAngleNames[kAngles] = {"as15", "as45", "as110"};
// Fewer than the 31 that GetSpectralDataAll reads: the indices beyond must fail.
const int kWavelengths = 16;
const int kFirstWavelength = 400;
const int kWavelengthStep = 20;
// The wrong geometry: wavelength data where the driver reports none.
const int kWrongWavelengths = 31;
const float kReflectance = 50.0f;
const float kGlossPerAngle = 5.0f;
// Where the crashing driver crashes: after a few rows of spectra have passed.
const int kCrashAngle = 1;
const int kCrashWavelength = 10;
const unsigned short kEnglish = 1033;
const char kSerialNumber[] = "FAULTY-0001";
const char kStep[] = "white";

enum Error {
    kNoError,
    kNotConnected,
    kNotCalibrated,
    kNoData,
    kIndexOutOfRange,
    kUnknownName,
    kValueNotAllowed,
    kLanguageNotSupported,
};
const char* const kErrorTexts[] = {
    "No error",           "Not connected", "Not calibrated",    "No data",
    "Index out of range", "Unknown name",  "Value not allowed", "Language not supported",
};

bool connected = false;
bool calibrated = false;
bool measured = false;
int samples = 0;
int currentSample = -1;
Error lastError = kNoError;
// The settings: "Note" takes any text, "Speed" one of its options.
std::string note;
std::string speed = "fast";
const char kSpeedOptions[] = "fast|slow";

bool Succeed() {
    lastError = kNoError;
    return true;
}
bool Fail(Error error) {
    lastError = error;
    return false;
}
float FailValue(Error error) { return Fail(error), -1.0f; }
const char* FailText(Error error) { return Fail(error), ""; }

// The wrong geometry claims an angle more than it has, and has data beyond its wavelengths.
bool InGeometry(int angle, int wavelength) {
    const int wavelengths = kFault == Fault::kWrongGeometry ? kWrongWavelengths : kWavelengths;
    return angle >= 0 && angle < kAngles && wavelength >= 0 && wavelength < wavelengths;
}

float Reflectance(int angle) { return kReflectance - kGlossPerAngle * angle; }

void Crash() {
    // Through a pointer the compiler cannot see through, so that the store is really made.
    volatile int* volatile nowhere = nullptr;
    *nowhere = 0;
}

void Hang() {
    for (;;) std::this_thread::sleep_for(std::chrono::hours(1));
}

// The worker: it reads the instrument every few milliseconds, so that it runs the library's code
// again soon after the library is gone, if it is left running.
const std::chrono::milliseconds kWorkerPeriod(2);
std::atomic<bool> workerStopping{false};
// Never destroyed: a driver written in C has no destructor that ends the process for a thread
// still running.
std::thread* worker = nullptr;

void StartWorker() {
    if (worker != nullptr) return;
    worker = new std::thread([] {
        while (!workerStopping) std::this_thread::sleep_for(kWorkerPeriod);
    });
}

// The unchecked index: a fixed buffer, read with the index as it comes. The guard before the
// values and the padding after them make the reads just outside the wavelengths answer data; far
// outside they leave the process's memory.
const int kPaddedWavelengths = 64;
struct Spectrum {
    float guard;
    float values[kPaddedWavelengths];
};
const Spectrum kSpectrum = [] {
    Spectrum spectrum{};
    spectrum.guard = kReflectance;
    for (float& value : spectrum.values) value = kReflectance;
    return spectrum;
}();

// Not instrumented in the sanitizers' builds: the read outside the buffer is the fault on trial.
__attribute__((no_sanitize("address", "undefined"))) float UncheckedValue(int wavelength) {
    // Through a pointer the compiler cannot see through, so that the read is really made.
    const float* volatile values = kSpectrum.values;
    return values[wavelength];
}

// The serial number written into a local buffer: the address is laundered so that the compiler
// keeps it instead of making it null.
const char* SerialInLocalBuffer() {
    char buffer[sizeof kSerialNumber];
    std::snprintf(buffer, sizeof buffer, "%s", kSerialNumber);
    const char* volatile address = buffer;
    return address;
}

bool Is(const char* text, const char* expected) {
    return text != nullptr && std::strcmp(text, expected) == 0;
}

}  // namespace

bool Connect() {
    if (kFault == Fault::kWorkerThread) StartWorker();
    if (kFault == Fault::kStaysLoaded) KeepLibraryLoaded();
    if (kFault == Fault::kExitInConnect) std::exit(FAULTY_DRIVER_EXIT_STATUS);
    if (kFault == Fault::kForgedReport) ForgeReportAndExit();
    if (kFault == Fault::kHelperProcess) StartHelperProcess();
    return connected = true, Succeed();
}
bool Disconnect() {
    connected = calibrated = false;
    return Succeed();
}
bool IsConnected() { return connected; }
bool SetLanguage(unsigned short language) {
    return language == kEnglish ? Succeed() : Fail(kLanguageNotSupported);
}
int GetAngles() { return kFault == Fault::kWrongGeometry ? kAngles + 1 : kAngles; }
int GetWavelengths() { return kWavelengths; }
const char* GetAngleValue(int index) {
    return index >= 0 && index < kAngles ? kAngleNames[index] : FailText(kIndexOutOfRange);
}
int GetWavelengthValue(int index) {
    if (index < 0 || index >= kWavelengths) return Fail(kIndexOutOfRange), -1;
    return kFirstWavelength + kWavelengthStep * index;
}
bool Measure() {
    if (kFault == Fault::kHang) Hang();
    if (!connected) return Fail(kNotConnected);
    if (!calibrated) return Fail(kNotCalibrated);
    measured = true;
    currentSample = samples++;
    return Succeed();
}
float GetSpectralData(int angle, int wavelength) {
    if (kFault == Fault::kCrash && angle == kCrashAngle && wavelength == kCrashWavelength) Crash();
    if (kFault == Fault::kUncheckedIndex && angle == 0 && measured)
        return UncheckedValue(wavelength);
    if (!InGeometry(angle, wavelength)) return FailValue(kIndexOutOfRange);
    return measured ? Reflectance(angle) : FailValue(kNoData);
}
bool IsDataReady() { return measured; }
const char* GetSerialNum() {
    if (kFault == Fault::kStackText) return SerialInLocalBuffer();
    return kFault == Fault::kNullTexts ? nullptr : kSerialNumber;
}
int GetCalStatus() { return calibrated ? 1 : 0; }
bool Calibrate() {
    if (!connected) return Fail(kNotConnected);
    calibrated = true;
    return Succeed();
}
const char* GetCalSteps() { return kStep; }
const char* GetCalMode() {
    if (kFault == Fault::kNullTexts) return nullptr;
    return calibrated ? "" : kStep;
}
bool CalibrateStep(const char* step) { return Is(step, kStep) ? Calibrate() : Fail(kUnknownName); }
int GetCalProgress() { return calibrated ? 100 : 0; }
bool AbortCalibration() { return Succeed(); }
bool ClearSamples() {
    samples = 0;
    currentSample = -1;
    return Succeed();
}
int GetSampleCount() { return samples; }
bool SetCurrentSample(int index) {
    if (index < 0 || index >= samples) return Fail(kIndexOutOfRange);
    currentSample = index;
    return Succeed();
}
float GetSampleData(int angle, int wavelength) {
    if (!InGeometry(angle, wavelength)) return FailValue(kIndexOutOfRange);
    return currentSample >= 0 ? Reflectance(angle) : FailValue(kNoData);
}
bool Configure() { return Succeed(); }
const char* GetAvailableSettings() { return "Note|Speed"; }
const char* GetSettingOptions(const char* setting) {
    if (Is(setting, "Note")) return "";
    return Is(setting, "Speed") ? kSpeedOptions : FailText(kUnknownName);
}
const char* GetOption(const char* option) {
    if (Is(option, "Note")) return note.c_str();
    return Is(option, "Speed") ? speed.c_str() : FailText(kUnknownName);
}
bool SetOption(const char* option, const char* value) {
    if (Is(option, "Note")) return note = value, Succeed();
    if (!Is(option, "Speed")) return Fail(kUnknownName);
    if (!Is(value, "fast") && !Is(value, "slow")) return Fail(kValueNotAllowed);
    return speed = value, Succeed();
}
int GetLastErrorCode() { return lastError; }
const char* GetLastErrorString() { return kErrorTexts[lastError]; }
const char* Execute(const char*) { return FailText(kUnknownName); }
void StopDriver() {
    if (worker == nullptr) return;
    workerStopping = true;
    worker->join();
    delete worker;
    worker = nullptr;
}
