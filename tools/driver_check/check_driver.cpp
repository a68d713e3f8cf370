#include "check_driver.h"

#include <cstdint>
#include <iterator>

#include "conformance_session.h"
#include "driver/ascii_case.h"
#include "driver/driver_functions.h"
#include "driver/driver_location.h"
#include "driver/driver_name.h"
#include "driver/spectro.h"
#include "driver_text.h"
#include "platform/platform.h"

namespace {

#define PALUMO_EXPORT_NAME(name, result, parameters) #name,
const char* const kExportNames[] = {PALUMO_DRIVER_FUNCTIONS(PALUMO_EXPORT_NAME)};
#undef PALUMO_EXPORT_NAME

// What a server sends to load this file, and whether "Init" takes that name and finds this file by
// it.
void CheckFileName(const std::string& path, DriverCalls& calls) {
    const std::string fileName = path.substr(path.find_last_of("\\/") + 1);
    const std::string name = DriverBaseName(fileName);
    const std::string expectedFileName = name + platform::kLibrarySuffix;
    RowCheck row("file name");
    row.Show(Shown("Init|" + name + "|") + " loads " +
             Shown(DriverSubdirectory(name) + platform::kPathSeparator + expectedFileName));
    if (!IsAcceptedDriverName(name)) row.Fail("Init refuses the name " + Shown(name));
    // Windows finds the file whatever the case of its ending.
    if (AsciiLowerCase(fileName) != AsciiLowerCase(expectedFileName)) {
        row.Fail(std::string("Init loads only files whose names end in ") +
                 platform::kLibrarySuffix);
    }
    calls.Done(row);
}

// What loading left behind, taken at once: the watcher's own calls may change the last error.
struct Loaded {
    platform::LibraryHandle library;
    std::uint32_t error;
    std::string loaderMessage;
};

// By its full path, as the plug-in does.
platform::LibraryHandle Load(const std::string& path, DriverCalls& calls) {
    RowCheck row("load");
    const Loaded loaded = calls.Make(row, "loading the library", [&] {
        const platform::LibraryHandle library = platform::OpenLibrary(path.c_str());
        return Loaded{library, platform::LastError(), platform::LastLoaderMessage()};
    });
    if (loaded.library == nullptr) {
        row.Show("error " + std::to_string(loaded.error));
        row.Fail("cannot be loaded: " + Shown(loaded.loaderMessage));
    } else {
        row.Show("loaded");
    }
    calls.Done(row);
    return loaded.library;
}

// Names every missing export; with none missing, binds driver to the library as the plug-in does.
bool Bind(platform::LibraryHandle library, const std::string& path, Spectro& driver,
          DriverCalls& calls) {
    RowCheck row("exports");
    std::string missing;
    std::size_t missingCount = 0;
    for (const char* name : kExportNames) {
        if (platform::FindFunction(library, name) != nullptr) continue;
        missing += (missingCount++ == 0 ? "" : ", ") + std::string(name);
    }
    const std::size_t all = std::size(kExportNames);
    row.Show(std::to_string(all - missingCount) + " of " + std::to_string(all));
    if (missingCount > 0) {
        row.Fail("missing: " + missing);
    } else if (!driver.Load(path)) {
        row.Fail("the plug-in's binding failed with error " +
                 std::to_string(platform::LastError()));
    }
    calls.Done(row);
    return !row.Failed();
}

// Unloading runs the driver's own clean-up: it is watched as a call.
template <typename Unload>
void CheckUnload(DriverCalls& calls, Unload unload) {
    RowCheck row("unload");
    calls.Make(row, "unloading the library", unload);
    row.Show("unloaded");
    calls.Done(row);
}

}  // namespace

void CheckDriver(const std::string& path, DriverCalls& calls) {
    CheckFileName(path, calls);
    const platform::LibraryHandle library = Load(path, calls);
    if (library == nullptr) return;
    Spectro driver;
    if (!Bind(library, path, driver, calls)) {
        CheckUnload(calls, [&] { platform::CloseLibrary(library); });
        return;
    }
    // The bound driver holds a reference of its own, so this runs none of the library's code.
    platform::CloseLibrary(library);
    RunConformanceSession(driver, calls);
    CheckUnload(calls, [&] { driver.Unload(); });
}
