/* The binary interface between PalumoClientDriver and an instrument driver library, for C and C++.

   Language: C11 or C++11 and later. Older compilers (C99, C++98) get a fallback for the size
   checks below and need nothing else; C needs <stdbool.h>, which this header includes.

   A driver library exports the 31 functions of PALUMO_DRIVER_FUNCTIONS below under their plain
   names, with C linkage, for 64-bit Windows (a DLL) or 64-bit Linux (a shared object). Include
   this header in the driver's sources: it declares each function with PALUMO_DRIVER_EXPORT, so
   the definitions need no marks of their own. A C compiler refuses a definition whose signature
   differs from the one the plug-in calls; in C++ other parameter types make another function, and
   the export is missing. docs/driver-guide.md explains the calls in full.

   What holds for every function:
   - The plug-in makes one call at a time, never two at once, but not always from the same thread.
   - A text parameter is zero-terminated and never null. It belongs to the plug-in and lives only
     until the function returns: copy what must be kept.
   - A returned text stays the driver's. The plug-in copies it before it calls the driver again and
     never frees it, so it must stay valid until the next call into the driver (a static buffer
     will do). Null is taken for an empty text.
   - An index parameter is whatever whole number the server sent: negative, or beyond the counts
     the driver reports. Check it.
   - A failure is an answer: false, a number the driver chooses (sim uses -1), or an empty text.
     The server asks why with "GetLastErrorCode|" and "GetLastErrorString|"; the plug-in never
     calls those two by itself. */
#ifndef PALUMO_DRIVER_H
#define PALUMO_DRIVER_H

#ifndef __cplusplus
#include <stdbool.h>
#endif

/* Marks a function for export with C linkage: undecorated names that the plug-in finds. */
#ifdef __cplusplus
#define PALUMO_DRIVER_LINKAGE extern "C"
#else
#define PALUMO_DRIVER_LINKAGE
#endif
#if defined(_WIN32)
#define PALUMO_DRIVER_EXPORT PALUMO_DRIVER_LINKAGE __declspec(dllexport)
#else
#define PALUMO_DRIVER_EXPORT PALUMO_DRIVER_LINKAGE __attribute__((visibility("default")))
#endif

#if defined(__cplusplus) && __cplusplus >= 201103L
#define PALUMO_DRIVER_STATIC_ASSERT(condition, message) static_assert(condition, message)
#elif !defined(__cplusplus) && defined(__STDC_VERSION__) && __STDC_VERSION__ >= 201112L
#define PALUMO_DRIVER_STATIC_ASSERT(condition, message) _Static_assert(condition, message)
#else
/* C99 and C++98: an array of negative size when the condition fails; the message is in the
   array's name only. */
#define PALUMO_DRIVER_STATIC_ASSERT_NAME(line) palumo_driver_size_check_##line
#define PALUMO_DRIVER_STATIC_ASSERT_AT(line) PALUMO_DRIVER_STATIC_ASSERT_NAME(line)
#define PALUMO_DRIVER_STATIC_ASSERT(condition, message) \
    typedef char PALUMO_DRIVER_STATIC_ASSERT_AT(__LINE__)[(condition) ? 1 : -1]
#endif

/* The sizes the plug-in was built with; x64 has one calling convention per system (Microsoft x64,
   System V AMD64), so no convention keyword is needed. */
PALUMO_DRIVER_STATIC_ASSERT(sizeof(void*) == 8, "the plug-in is 64-bit: build the driver for x64");
PALUMO_DRIVER_STATIC_ASSERT(sizeof(bool) == 1, "bool is one byte");
PALUMO_DRIVER_STATIC_ASSERT(sizeof(int) == 4, "int is 32 bits");
PALUMO_DRIVER_STATIC_ASSERT(sizeof(unsigned short) == 2, "unsigned short is 16 bits");
PALUMO_DRIVER_STATIC_ASSERT(sizeof(float) == 4, "float is 32 bits");

/* The 31 functions in the order the plug-in looks them up: X(name, return type, parameter list).
   Before each, the request that calls it (a server command, its parameters closed by "|"). */
#define PALUMO_DRIVER_FUNCTIONS(X)                                                               \
    /* "Connect|": connect to the instrument; true when connected. */                            \
    X(Connect, bool, (void))                                                                     \
    /* "Disconnect|": let the instrument go; true when done. */                                  \
    X(Disconnect, bool, (void))                                                                  \
    /* "IsConnected|": whether an instrument is connected. */                                    \
    X(IsConnected, bool, (void))                                                                 \
    /* "SetLanguage|id|": a Windows language identifier, 0 to 65535 (1033 English, 1031 German), \
       for the texts of GetLastErrorString; false for one the driver does not offer. */          \
    X(SetLanguage, bool, (unsigned short language))                                              \
    /* "GetAngles|": how many measuring angles the instrument has. */                            \
    X(GetAngles, int, (void))                                                                    \
    /* "GetWavelengths|": how many wavelengths a spectrum has. */                                \
    X(GetWavelengths, int, (void))                                                               \
    /* "GetAngleValue|index|": the name of the angle at index, e.g. "45as15". */                 \
    X(GetAngleValue, const char*, (int index))                                                   \
    /* "GetWavelengthValue|index|": the wavelength at index in nanometres. */                    \
    X(GetWavelengthValue, int, (int index))                                                      \
    /* "Measure|": take a measurement; may take seconds, the reply waits. True when done. */     \
    X(Measure, bool, (void))                                                                     \
    /* "GetSpectralData|angle|wavelength|": the reflectance of the last measurement at two       \
       indices. "GetSpectralDataAll|angle|" calls it for wavelength 0 to 30 in turn, whatever    \
       GetWavelengths says. */                                                                   \
    X(GetSpectralData, float, (int angle, int wavelength))                                       \
    /* "IsDataReady|": whether a measurement can be read. */                                     \
    X(IsDataReady, bool, (void))                                                                 \
    /* "GetSerialNumber|": the instrument's serial number. */                                    \
    X(GetSerialNum, const char*, (void))                                                         \
    /* "GetCalStatus|": the calibration state, a number of the driver's own. */                  \
    X(GetCalStatus, int, (void))                                                                 \
    /* "Calibrate|": run every calibration step; true when calibrated. */                        \
    X(Calibrate, bool, (void))                                                                   \
    /* "GetCalSteps|": the calibration steps, relayed unchanged ("|" between them is usual). */  \
    X(GetCalSteps, const char*, (void))                                                          \
    /* "GetCalMode|": the step the instrument waits for next. */                                 \
    X(GetCalMode, const char*, (void))                                                           \
    /* "CalibrateStep|step|": carry out the named step; true when done. */                       \
    X(CalibrateStep, bool, (const char* step))                                                   \
    /* "GetCalProgress|": how far the calibration is, in per cent. */                            \
    X(GetCalProgress, int, (void))                                                               \
    /* "AbortCalibration|": drop a calibration in progress; true when done. */                   \
    X(AbortCalibration, bool, (void))                                                            \
    /* "ClearSamples|": empty the sample store; true when done. */                               \
    X(ClearSamples, bool, (void))                                                                \
    /* "GetSampleCount|": how many samples the store holds. */                                   \
    X(GetSampleCount, int, (void))                                                               \
    /* "SetCurrentSample|index|": the sample GetSampleData reads; true when there is one. */     \
    X(SetCurrentSample, bool, (int index))                                                       \
    /* "GetSampleData|first|second|": a value of the current sample at two indices, by custom    \
       angle and wavelength as in GetSpectralData. */                                            \
    X(GetSampleData, float, (int first, int second))                                             \
    /* "Configure|": the driver's own configuration, if it has one; true when done. */           \
    X(Configure, bool, (void))                                                                   \
    /* "GetAvailableSettings|": the names of the settings; every "|" in it reaches the server    \
       written "&vert;". */                                                                      \
    X(GetAvailableSettings, const char*, (void))                                                 \
    /* "GetSettingOptions|setting|": the values a setting takes, relayed unchanged. The name     \
       arrives as sent, "&vert;" included. */                                                    \
    X(GetSettingOptions, const char*, (const char* setting))                                     \
    /* "GetOption|option|": the option's value. The name arrives with "&vert;" made "|"; every   \
       "|" of the value reaches the server written "&vert;". */                                  \
    X(GetOption, const char*, (const char* option))                                              \
    /* "SetOption|option|value|": set an option, both texts with "&vert;" made "|"; true when    \
       set. */                                                                                   \
    X(SetOption, bool, (const char* option, const char* value))                                  \
    /* "GetLastErrorCode|": the driver's number for its last error, 0 for none. */               \
    X(GetLastErrorCode, int, (void))                                                             \
    /* "GetLastErrorString|": its text, in the language SetLanguage chose. */                    \
    X(GetLastErrorString, const char*, (void))                                                   \
    /* "Execute|command|": free text in, free text out, for whatever the others do not cover. */ \
    X(Execute, const char*, (const char* command))

/* A pointer to each function, for a program that loads a driver: PalumoDriver_Connect and so on. */
#define PALUMO_DRIVER_POINTER_TYPE(name, result, parameters) \
    typedef result(*PalumoDriver_##name) parameters;
PALUMO_DRIVER_FUNCTIONS(PALUMO_DRIVER_POINTER_TYPE)
#undef PALUMO_DRIVER_POINTER_TYPE

/* What a driver defines. */
#define PALUMO_DRIVER_DECLARATION(name, result, parameters) \
    PALUMO_DRIVER_EXPORT result name parameters;
PALUMO_DRIVER_FUNCTIONS(PALUMO_DRIVER_DECLARATION)
#undef PALUMO_DRIVER_DECLARATION

/* Optional, outside the 31: the plug-in calls StopDriver, when the driver exports it, right before
   it unloads the driver: before a new "Init" replaces it, when an "Init" finds the library wanting
   (a function missing), and when the plug-in itself is unloaded. It never runs under the Windows
   loader lock, so it may end and wait for the driver's own threads, close the instrument and free
   what the driver holds. No driver function is called after it. A driver without threads needs
   none; one whose threads outlive StopDriver's return takes the client's process down.
   docs/driver-guide.md says when the plug-in's own unload calls it. */
#define PALUMO_DRIVER_STOP_NAME "StopDriver"
typedef void (*PalumoDriver_StopDriver)(void);
PALUMO_DRIVER_EXPORT void StopDriver(void);

#endif /* PALUMO_DRIVER_H */
