// The simulated instrument's error codes and their texts in the languages it speaks.
#pragma once

namespace sim {

// The numbers GetLastErrorCode reports; servers may rely on them, so they never change.
enum class ErrorCode {
    kNone = 0,
    kNotConnected = 1,
    kNotCalibrated = 2,
    kIndexOutOfRange = 3,
    kUnknownCalibrationStep = 4,
    kNoCalibrationInProgress = 5,
    kNoMeasurement = 6,
    kNoCurrentSample = 7,
    kUnknownOption = 8,
    kValueNotAllowed = 9,
    kUnsupportedLanguage = 10,
    kUnknownCommand = 11,
    kCommandFailed = 12,
};

enum class Language { kEnglish, kGerman };

// The language a Windows language identifier names; false when the simulation does not speak it.
bool LanguageOfId(unsigned short id, Language* language);

const char* ErrorText(ErrorCode code, Language language);

}  // namespace sim
