/* A starting point for the driver of a colour instrument, for PalumoClientDriver.

   As it stands it is a fake instrument: three measuring angles, 31 wavelengths from 400 to 700 nm,
   a one-step calibration on a white tile, and a green paint that every measurement finds. The
   places to replace with calls to a real instrument are marked FAKE; the rest (checking indices,
   keeping the last error, returning texts) is what every driver does. docs/driver-guide.md
   explains each call.

   - palumo/driver.h declares the 31 functions with C linkage and the export mark: defining them
     here is all it takes to export them, and the compiler checks each signature.
   - The plug-in calls one function at a time, so plain global state needs no lock.
   - Every text returned here is a string literal, valid for ever. A driver that builds its texts
     keeps each one in storage of its own until the next call, since the plug-in copies it then.
   - Indices arrive from the server unchecked: every function checks them. */
#include <palumo/driver.h>
#include <string.h>

/* The instrument's fixed geometry. */
enum { kAngleCount = 3, kWavelengthCount = 31 };
static const char* const kAngleNames[kAngleCount] = {"45as15", "45as45", "45as110"};
static const int kFirstWavelength = 400; /* nm */
static const int kWavelengthStep = 10;   /* nm */

/* The answer of a number function that failed: no reflectance or wavelength is negative. */
static const int kNoNumber = -1;

static const char kSerialNumber[] = "TEMPLATE-0001";
static const char kVersion[] = "template 1.0";

/* The one calibration step, and the values of GetCalStatus and GetCalProgress. */
static const char kWhiteTile[] = "white";
enum { kNotCalibratedStatus = 0, kCalibratedStatus = 1 };
enum { kNoProgress = 0, kFullProgress = 100 };

/* The one setting and its values. */
static const char kApertureSetting[] = "Aperture";
static const char kApertureValues[] = "Large|Small";
static const char kLargeAperture[] = "Large";
static const char kSmallAperture[] = "Small";

/* Windows language identifiers, as SetLanguage receives them. */
enum { kEnglish = 1033, kGerman = 1031 };

/* The driver's error numbers, for GetLastErrorCode, and their texts in each language. */
enum ErrorCode {
    kNoError,
    kNotConnected,
    kNotCalibrated,
    kIndexOutOfRange,
    kNoMeasurement,
    kUnknownStep,
    kUnknownSetting,
    kValueNotAllowed,
    kLanguageNotOffered,
    kUnknownCommand,
    kErrorCodeCount
};
/* Plain ASCII: the server may read the texts in any code page. */
static const struct {
    const char* english;
    const char* german;
} kErrorTexts[kErrorCodeCount] = {
    {"No error", "Kein Fehler"},
    {"Instrument not connected", "Instrument nicht verbunden"},
    {"Instrument not calibrated", "Instrument nicht kalibriert"},
    {"Index out of range", "Index ausserhalb"},
    {"No measurement", "Keine Messung"},
    {"Unknown calibration step", "Unbekannter Kalibrierschritt"},
    {"Unknown setting", "Unbekannte Einstellung"},
    {"Value not allowed", "Wert nicht erlaubt"},
    {"Language not offered", "Sprache nicht angeboten"},
    {"Unknown command", "Unbekannter Befehl"},
};

/* What the instrument and the driver know between calls. */
static struct {
    bool connected;
    bool calibrated;
    bool measured;        /* the last Measure succeeded */
    int sampleCount;      /* FAKE: every sample is the same paint, so a count is enough */
    int currentSample;    /* the sample GetSampleData reads; -1 for none */
    const char* aperture; /* kLargeAperture or kSmallAperture */
    unsigned short language;
    enum ErrorCode lastError; /* of the last call that could fail */
} instrument = {false, false, false, 0, -1, kLargeAperture, kEnglish, kNoError};

/* Every call that can fail ends in one of these two, so GetLastErrorCode tells about it. */
static bool Succeed(void) {
    instrument.lastError = kNoError;
    return true;
}

static bool Fail(enum ErrorCode code) {
    instrument.lastError = code;
    return false;
}

/* Succeed when the condition holds, else Fail with the code; returns the condition. */
static bool Check(bool condition, enum ErrorCode failure) {
    return condition ? Succeed() : Fail(failure);
}

static bool IsAngle(int index) { return index >= 0 && index < kAngleCount; }
static bool IsWavelength(int index) { return index >= 0 && index < kWavelengthCount; }

/* FAKE: the reflectance in per cent of a green paint: a broad peak at 530 nm, brighter near the
   gloss angle (45as15) than far from it (45as110). A real driver reads the measured values. */
static float Reflectance(int angle, int wavelength) {
    static const float kAngleFactor[kAngleCount] = {1.15f, 1.0f, 0.8f};
    static const float kPeakNm = 530.0f;
    static const float kPeakHeight = 40.0f; /* above the floor */
    static const float kFloor = 8.0f;
    static const float kSpanNm = 200.0f; /* from the peak to where the curve meets the floor */
    const float nm = (float)(kFirstWavelength + kWavelengthStep * wavelength);
    const float x = (nm - kPeakNm) / kSpanNm;
    return (kFloor + kPeakHeight * (1.0f - x * x)) * kAngleFactor[angle];
}

/* The reflectance at two indices once a measurement is there, else kNoNumber. */
static float MeasuredValue(bool measured, int angle, int wavelength) {
    if (!Check(IsAngle(angle) && IsWavelength(wavelength), kIndexOutOfRange)) return kNoNumber;
    if (!Check(measured, kNoMeasurement)) return kNoNumber;
    return Reflectance(angle, wavelength);
}

/* Connection. */

bool Connect(void) {
    /* FAKE: open the instrument's port. */
    instrument.connected = true;
    return Succeed();
}

bool Disconnect(void) {
    /* FAKE: close the instrument's port. */
    instrument.connected = false;
    return Succeed();
}

bool IsConnected(void) { return instrument.connected; }

const char* GetSerialNum(void) { return kSerialNumber; }

/* Languages and errors. */

bool SetLanguage(unsigned short language) {
    if (language != kEnglish && language != kGerman) return Fail(kLanguageNotOffered);
    instrument.language = language;
    return Succeed();
}

int GetLastErrorCode(void) { return (int)instrument.lastError; }

const char* GetLastErrorString(void) {
    const char* english = kErrorTexts[instrument.lastError].english;
    const char* german = kErrorTexts[instrument.lastError].german;
    return instrument.language == kGerman ? german : english;
}

/* Geometry: the same whether connected or not. */

int GetAngles(void) { return kAngleCount; }
int GetWavelengths(void) { return kWavelengthCount; }

const char* GetAngleValue(int index) {
    return Check(IsAngle(index), kIndexOutOfRange) ? kAngleNames[index] : "";
}

int GetWavelengthValue(int index) {
    if (!Check(IsWavelength(index), kIndexOutOfRange)) return kNoNumber;
    return kFirstWavelength + kWavelengthStep * index;
}

/* Calibration: one step, on the white tile. */

const char* GetCalSteps(void) { return kWhiteTile; }

const char* GetCalMode(void) { return instrument.calibrated ? "" : kWhiteTile; }

bool CalibrateStep(const char* step) {
    if (!instrument.connected) return Fail(kNotConnected);
    if (strcmp(step, kWhiteTile) != 0) return Fail(kUnknownStep);
    /* FAKE: measure the white tile and keep the correction. */
    instrument.calibrated = true;
    return Succeed();
}

bool Calibrate(void) { return CalibrateStep(kWhiteTile); }

int GetCalStatus(void) { return instrument.calibrated ? kCalibratedStatus : kNotCalibratedStatus; }

int GetCalProgress(void) { return instrument.calibrated ? kFullProgress : kNoProgress; }

/* A calibration of one step is never half done: there is nothing to drop. */
bool AbortCalibration(void) { return Succeed(); }

/* Measuring. */

bool Measure(void) {
    instrument.measured = false; /* a failed measurement leaves nothing to read */
    if (!instrument.connected) return Fail(kNotConnected);
    if (!instrument.calibrated) return Fail(kNotCalibrated);
    /* FAKE: trigger the instrument and read its spectra. */
    instrument.measured = true;
    instrument.currentSample = instrument.sampleCount++;
    return Succeed();
}

bool IsDataReady(void) { return instrument.measured; }

float GetSpectralData(int angle, int wavelength) {
    return MeasuredValue(instrument.measured, angle, wavelength);
}

/* The sample store: every successful Measure adds a sample and makes it the current one. */

bool ClearSamples(void) {
    instrument.sampleCount = 0;
    instrument.currentSample = -1;
    return Succeed();
}

int GetSampleCount(void) { return instrument.sampleCount; }

bool SetCurrentSample(int index) {
    if (!Check(index >= 0 && index < instrument.sampleCount, kIndexOutOfRange)) return false;
    instrument.currentSample = index;
    return true;
}

float GetSampleData(int angle, int wavelength) {
    return MeasuredValue(instrument.currentSample >= 0, angle, wavelength);
}

/* Settings: the aperture, Large or Small. */

/* There is no configuration dialog: nothing to confirm. */
bool Configure(void) { return Succeed(); }

const char* GetAvailableSettings(void) { return kApertureSetting; }

const char* GetSettingOptions(const char* setting) {
    return Check(strcmp(setting, kApertureSetting) == 0, kUnknownSetting) ? kApertureValues : "";
}

const char* GetOption(const char* option) {
    return Check(strcmp(option, kApertureSetting) == 0, kUnknownSetting) ? instrument.aperture : "";
}

bool SetOption(const char* option, const char* value) {
    if (strcmp(option, kApertureSetting) != 0) return Fail(kUnknownSetting);
    if (strcmp(value, kLargeAperture) == 0) {
        instrument.aperture = kLargeAperture;
    } else if (strcmp(value, kSmallAperture) == 0) {
        instrument.aperture = kSmallAperture;
    } else {
        return Fail(kValueNotAllowed);
    }
    return Succeed();
}

/* Anything else the instrument can do, as free text. */
const char* Execute(const char* command) {
    return Check(strcmp(command, "version") == 0, kUnknownCommand) ? kVersion : "";
}

/* Optional: the plug-in calls it right before it unloads the driver (a new "Init", the plug-in's
   own unload), never under the Windows loader lock. End and wait for every thread the driver
   started here (a reader of the instrument's port, a timer), and let the instrument go: no thread
   of the driver may run on once it returns, since its code is then unloaded. This fake instrument
   has no threads, so closing the port is all there is. */
void StopDriver(void) {
    /* FAKE: stop the driver's threads and wait for them, then close the instrument's port. */
    instrument.connected = false;
}
