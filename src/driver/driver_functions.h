// The 31 functions an instrument driver library exports, in the order they are resolved:
// X(name, return type, parameter list). Both the plug-in and the drivers built here expand it, so a
// signature exists exactly once.
#pragma once

#define PALUMO_DRIVER_FUNCTIONS(X)                              \
    X(Connect, bool, (void))                                    \
    X(Disconnect, bool, (void))                                 \
    X(IsConnected, bool, (void))                                \
    X(SetLanguage, bool, (unsigned short language))             \
    X(GetAngles, int, (void))                                   \
    X(GetWavelengths, int, (void))                              \
    X(GetAngleValue, const char*, (int index))                  \
    X(GetWavelengthValue, int, (int index))                     \
    X(Measure, bool, (void))                                    \
    X(GetSpectralData, float, (int angle, int wavelength))      \
    X(IsDataReady, bool, (void))                                \
    X(GetSerialNum, const char*, (void))                        \
    X(GetCalStatus, int, (void))                                \
    X(Calibrate, bool, (void))                                  \
    X(GetCalSteps, const char*, (void))                         \
    X(GetCalMode, const char*, (void))                          \
    X(CalibrateStep, bool, (const char* step))                  \
    X(GetCalProgress, int, (void))                              \
    X(AbortCalibration, bool, (void))                           \
    X(ClearSamples, bool, (void))                               \
    X(GetSampleCount, int, (void))                              \
    X(SetCurrentSample, bool, (int index))                      \
    X(GetSampleData, float, (int first, int second))            \
    X(Configure, bool, (void))                                  \
    X(GetAvailableSettings, const char*, (void))                \
    X(GetSettingOptions, const char*, (const char* setting))    \
    X(GetOption, const char*, (const char* option))             \
    X(SetOption, bool, (const char* option, const char* value)) \
    X(GetLastErrorCode, int, (void))                            \
    X(GetLastErrorString, const char*, (void))                  \
    X(Execute, const char*, (const char* command))
