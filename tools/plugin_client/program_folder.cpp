/*
 * Picks the plug-in file to load. If the platform's file name exists beside the running program,
 * that file is used; otherwise the same name is taken under the build-configured folder relative
 * to the program, lexically normalized.
 */
#include "program_folder.h"

#include <filesystem>

#include "platform/platform.h"

std::string PluginFileName() {
    return palumo::platform::kPathSeparator == '/' ? "libPalumoClientDriver-client.so"
                                                   : "PalumoClientDriver.dll";
}

std::string DefaultPluginPath() {
    namespace fs = std::filesystem;
    const fs::path folder = ProgramFolder();
    const fs::path beside = folder / PluginFileName();
    if (fs::exists(beside)) return beside.string();
    // Set by the build from the install folders: ../lib/<multiarch>/freerdp2 from /usr/bin.
    return (folder / PALUMO_PLUGIN_FOLDER_FROM_PROGRAM / PluginFileName())
        .lexically_normal()
        .string();
}
