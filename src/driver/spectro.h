// The binding of one instrument driver library: its handle and its 31 entry points, either all set
// or none.
#pragma once

#include <string>

#include "driver/driver_functions.h"
#include "platform/platform.h"

namespace palumo::plugin {

class Spectro {
public:
    Spectro() = default;
    ~Spectro();
    Spectro(const Spectro&) = delete;
    Spectro& operator=(const Spectro&) = delete;

    // Releases any loaded driver, then loads path and resolves all 31 functions. On false no
    // library is held and platform::LastError() tells why.
    bool Load(const std::string& path);
    // Calls the driver's StopDriver, when it has one, then releases the library.
    void Unload();
    // Releases the library without calling StopDriver: for the plug-in's own unload under the
    // Windows loader lock, where a driver could not wait for its threads.
    void UnloadUnderLoaderLock();
    bool HasStop() const { return stopDriver_ != nullptr; }
    bool IsLoaded() const { return library_ != nullptr; }
    // The first function the last failed Load did not find; null when it found them all or the
    // library itself could not be loaded.
    const char* MissingFunction() const { return missingFunction_; }

#define PALUMO_DECLARE_ENTRY(name, result, parameters) PalumoDriver_##name name = nullptr;
    PALUMO_DRIVER_FUNCTIONS(PALUMO_DECLARE_ENTRY)
#undef PALUMO_DECLARE_ENTRY

private:
    void Release();

    platform::LibraryHandle library_ = nullptr;
    PalumoDriver_StopDriver stopDriver_ = nullptr;
    const char* missingFunction_ = nullptr;
};

}  // namespace palumo::plugin
