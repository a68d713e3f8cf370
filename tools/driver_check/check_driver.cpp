#include "check_driver.h"

#include <chrono>
#include <cstdint>
#include <iterator>
#include <set>
#include <thread>

#include "answer_checks.h"
#include "child_process.h"

#include "conformance_session.h"
#include "driver/ascii_case.h"
#include "driver/driver_functions.h"
#include "driver/driver_location.h"
#include "driver/driver_name.h"
#include "driver/spectro.h"
#include "driver_text.h"
#include "platform/platform.h"

// The plug-in's own driver binding and rules, so that a driver is checked as the plug-in loads it.
namespace plugin = palumo::plugin;
namespace platform = palumo::platform;

namespace {

#define PALUMO_EXPORT_NAME(name, result, parameters) #name,
const char* const kExportNames[] = {PALUMO_DRIVER_FUNCTIONS(PALUMO_EXPORT_NAME)};
#undef PALUMO_EXPORT_NAME

// Whether two file names are the same to the loader.
bool SameFileName(const std::string& first, const std::string& second) {
    return kFileNamesIgnoreCase ? plugin::AsciiLowerCase(first) == plugin::AsciiLowerCase(second)
                                : first == second;
}

std::string LastPart(const std::string& path) { return path.substr(path.find_last_of("\\/") + 1); }

// What a server sends to load this file, and whether "Init" takes that name and finds this file by
// it: the plug-in cuts the name at its last dot, refuses some names, adds the ending and looks in
// the model's folder, matching case where the system does.
void CheckFileName(const std::string& path, DriverCalls& calls) {
    const std::string fileName = LastPart(path);
    const std::string name = plugin::DriverBaseName(fileName);
    const std::string expectedFileName = name + platform::kLibrarySuffix;
    const std::string subdirectory = plugin::DriverSubdirectory(name);
    RowCheck row("file name");
    row.Show(Shown("Init|" + name + "|") + " loads " +
             Shown(subdirectory + platform::kPathSeparator + expectedFileName));
    if (!plugin::IsAcceptedDriverName(name)) row.Fail("Init refuses the name " + Shown(name));
    if (plugin::DriverBaseName(name) != name) {
        row.Fail("the plug-in cuts " + Shown("Init|" + name + "|") +
                 " at its last dot and looks for " +
                 Shown(plugin::DriverBaseName(name) + platform::kLibrarySuffix) +
                 ": the name before the ending must have no dot");
    }
    if (!SameFileName(fileName, expectedFileName)) {
        row.Fail(std::string("Init loads only files whose names end in ") +
                 platform::kLibrarySuffix + (kFileNamesIgnoreCase ? "" : ", in this case"));
    }
    // Only where the file already lies in a drivers folder can its folder be told wrong.
    const std::string folder = plugin::ModuleDirectoryOf(path);
    const std::string drivers = plugin::ModuleDirectoryOf(folder);
    const std::string expectedFolder = LastPart(subdirectory);
    if (LastPart(drivers) == "drivers" && !SameFileName(LastPart(folder), expectedFolder)) {
        row.Fail("Init|" + name + "| looks in " + Shown("drivers/" + expectedFolder) + ", not in " +
                 Shown("drivers/" + LastPart(folder)) +
                 (kFileNamesIgnoreCase ? "" : " (names are case-sensitive here)"));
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
bool Bind(platform::LibraryHandle library, const std::string& path, plugin::Spectro& driver,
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

// How long threads of the driver get to end after the unload, and how often they are counted.
const std::chrono::milliseconds kThreadsSettle(500);
const std::chrono::milliseconds kThreadsRecount(20);

std::size_t ThreadsAddedTo(const std::set<std::uint64_t>& before) {
    std::size_t added = 0;
    for (const std::uint64_t id : ThreadIds()) added += before.count(id) == 0 ? 1 : 0;
    return added;
}

// Unloading runs the driver's StopDriver and its own clean-up: it is watched as a call. Then no
// thread that was not there before the load may still run, and the library must be gone.
template <typename Unload>
void CheckUnload(const std::string& path, const std::set<std::uint64_t>& threadsBefore,
                 bool hasStop, DriverCalls& calls, Unload unload) {
    // A thread left running faults in the library's code, once it is gone: it is kept to be
    // counted.
    ParkFaultingThreads();
    RowCheck row("unload");
    {
        const CrashMeaning meaning(calls,
                                   "crashes while it is unloaded (a thread of the driver "
                                   "still running, or a clean-up that fails)");
        calls.Make(row, hasStop ? "StopDriver(), unloading the library" : "unloading the library",
                   unload);
    }
    row.Show(hasStop ? "StopDriver(), unloaded" : "unloaded");
    calls.Done(row);

    RowCheck threads("threads after unload");
    const auto settled = std::chrono::steady_clock::now() + kThreadsSettle;
    std::size_t running = ThreadsAddedTo(threadsBefore);
    while (running > 0 && std::chrono::steady_clock::now() < settled) {
        std::this_thread::sleep_for(kThreadsRecount);
        running = ThreadsAddedTo(threadsBefore);
    }
    threads.Show(Text(static_cast<int>(running)) + " left");
    if (running > 0) {
        threads.Fail(Text(static_cast<int>(running)) +
                     " thread(s) of the driver still running after unload: the client's process "
                     "dies when they run on; " +
                     (hasStop ? "StopDriver must end them and wait for them"
                              : "export StopDriver (palumo/driver.h) and end them there"));
    }
    calls.Done(threads);

    RowCheck gone("library unloaded");
    const bool stays = IsStillLoaded(path);
    gone.Show(stays ? "still loaded" : "yes");
    if (stays) {
        gone.Fail(
            std::string("the library stays loaded after its release, so its state outlives ") +
            "a new Init: " + kStaysLoadedCause);
    }
    calls.Done(gone);
}

}  // namespace

void CheckDriver(const std::string& path, DriverCalls& calls) {
    CheckFileName(path, calls);
    const std::set<std::uint64_t> threadsBefore = ThreadIds();
    const platform::LibraryHandle library = Load(path, calls);
    if (library == nullptr) return;
    plugin::Spectro driver;
    if (!Bind(library, path, driver, calls)) {
        CheckUnload(path, threadsBefore, false, calls, [&] { platform::CloseLibrary(library); });
        return;
    }
    // The bound driver holds a reference of its own, so this runs none of the library's code.
    platform::CloseLibrary(library);
    RunConformanceSession(driver, calls);
    CheckUnload(path, threadsBefore, driver.HasStop(), calls, [&] { driver.Unload(); });
}
