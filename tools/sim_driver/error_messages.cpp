/*
 * Maps Windows language identifiers to the two languages the simulation speaks and looks up an
 * error's text in either of them. kErrorTexts holds one row for each error code, and ErrorText
 * searches it from the top.
 */
#include "error_messages.h"

namespace sim {

namespace {

// Windows language identifiers for English (United States) and German (Germany); LanguageOfId
// accepts no others.
const unsigned short kEnglishUnitedStates = 1033;
const unsigned short kGermanGermany = 1031;

struct ErrorTexts {
    ErrorCode code;
    const char* english;
    const char* german;
};

// Plain ASCII only (German without umlauts), so the texts arrive unchanged whatever code page
// the server reads them in.
const ErrorTexts kErrorTexts[] = {
    {ErrorCode::kNone, "No error", "Kein Fehler"},
    {ErrorCode::kNotConnected, "Instrument not connected", "Instrument nicht verbunden"},
    {ErrorCode::kNotCalibrated, "Instrument not calibrated", "Instrument nicht kalibriert"},
    {ErrorCode::kIndexOutOfRange, "Index out of range", "Index nicht im erlaubten Bereich"},
    {ErrorCode::kUnknownCalibrationStep, "Unknown calibration step",
     "Unbekannter Kalibrierschritt"},
    {ErrorCode::kNoCalibrationInProgress, "No calibration in progress", "Keine Kalibrierung aktiv"},
    {ErrorCode::kNoMeasurement, "No measurement data", "Keine Messdaten vorhanden"},
    {ErrorCode::kNoCurrentSample, "No current sample", "Keine aktuelle Probe gesetzt"},
    {ErrorCode::kUnknownOption, "Unknown setting", "Unbekannte Einstellung"},
    {ErrorCode::kValueNotAllowed, "Value not allowed for this setting",
     "Dieser Wert ist nicht erlaubt"},
    {ErrorCode::kUnsupportedLanguage, "Language not supported", "Sprache wird nicht angeboten"},
    {ErrorCode::kUnknownCommand, "Unknown command", "Unbekannter Befehl"},
    {ErrorCode::kCommandFailed, "Command failed", "Befehl fehlgeschlagen"},
};

}  // namespace

bool LanguageOfId(unsigned short id, Language* language) {
    if (id == kEnglishUnitedStates) {
        *language = Language::kEnglish;
    } else if (id == kGermanGermany) {
        *language = Language::kGerman;
    } else {
        // An unknown id leaves *language as it was, so the caller must not read it after false.
        return false;
    }
    return true;
}

const char* ErrorText(ErrorCode code, Language language) {
    for (const ErrorTexts& texts : kErrorTexts) {
        // Any language other than kGerman gets the English text.
        if (texts.code == code) return language == Language::kGerman ? texts.german : texts.english;
    }
    // A code without a row gives an empty string rather than null, so a caller can print the
    // result directly.
    return "";
}

}  // namespace sim
