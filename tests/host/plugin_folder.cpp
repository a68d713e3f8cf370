/*
 * Builds the scratch layout that PluginFolder describes. The constructor copies the built plug-in
 * into a fresh scratch folder, AddDriver copies driver libraries into its drivers subfolder, and
 * the destructor deletes the whole tree. Native is the one place a "/"-written path is turned into
 * a platform path below the folder, so PluginPath and DriverPath are spelled alike.
 */
#include "plugin_folder.h"

#include <filesystem>

#include "plugin_library.h"
#include "program_folder.h"
#include "recording_driver_control.h"
#include "scratch_log.h"

namespace fs = std::filesystem;

PluginFolder::PluginFolder() : folder_(MakeScratchFolder()) {
    fs::copy_file(PALUMO_PLUGIN_PATH, PluginPath());
}

PluginFolder::~PluginFolder() {
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    fs::remove_all(folder_, ignored);
}

std::string PluginFolder::Native(std::string relative) const {
    for (char& c : relative) {
        if (c == '/') c = palumo::platform::kPathSeparator;
    }
    // Callers pass text starting with "/", so a separator always lies between the folder and the
    // rest.
    return folder_ + relative;
}

std::string PluginFolder::PluginPath() const { return Native("/" + PluginFileName()); }

std::string PluginFolder::DriverPath(const std::string& relative) const {
    return Native("/drivers/" + relative + palumo::platform::kLibrarySuffix);
}

void PluginFolder::AddDriver(const std::string& relative, const std::string& source) const {
    const std::string path = DriverPath(relative);
    fs::create_directories(fs::path(path).parent_path());
    // An empty source means the recording driver; copy_file with default options throws if the
    // target already exists, so each driver path is added once.
    fs::copy_file(source.empty() ? RecordingDriverControl::LibraryPath() : source, path);
}
