/*
 * Builds driver paths from the plug-in's own folder, stored once in a function-local string, and
 * from a short list of models that get folders of their own.
 */
#include "driver/driver_location.h"

#include "driver/ascii_case.h"
#include "platform/platform.h"

namespace palumo::plugin {

namespace {

// Compared in lower case, so "BRISA2" is listed, but the folder keeps the case the caller gave.
const char* const kDriverModels[] = {"brisa2", "brisa"};
const char kCommonDriverFolder[] = "Palumo";
const char kDriversFolder[] = "drivers";

// A function-local static, so the string exists before its first use.
std::string& ModuleDirectoryStorage() {
    static std::string directory;
    return directory;
}

std::string::size_type LastSeparator(const std::string& path) { return path.find_last_of("\\/"); }

bool IsListedModel(const std::string& name) {
    const std::string lower = AsciiLowerCase(name);
    for (const char* model : kDriverModels) {
        if (lower == model) return true;
    }
    return false;
}

}  // namespace

const std::string& ModuleDirectory() { return ModuleDirectoryStorage(); }

void SetModuleDirectory(const std::string& directory) { ModuleDirectoryStorage() = directory; }

std::string ModuleDirectoryOf(const std::string& modulePath) {
    const std::string::size_type separator = LastSeparator(modulePath);
    // "C:\x\plugin.dll" gives "C:\x"; "plugin.dll" comes back whole.
    return separator == std::string::npos ? modulePath : modulePath.substr(0, separator);
}

std::string DriverBaseName(const std::string& text) {
    const std::string::size_type separator = LastSeparator(text);
    // "a/b/brisa.v1.dll" gives "brisa.v1"; only the last extension goes.
    std::string name = separator == std::string::npos ? text : text.substr(separator + 1);
    const std::string::size_type dot = name.rfind('.');
    // A name that starts with its only dot, such as ".x", comes back empty.
    if (dot != std::string::npos) name.erase(dot);
    return name;
}

std::string DriverSubdirectory(const std::string& name) {
    // "Brisa" gives "drivers" + separator + "Brisa"; "other" gives "drivers" + separator +
    // "Palumo".
    return std::string(kDriversFolder) + platform::kPathSeparator +
           (IsListedModel(name) ? name : kCommonDriverFolder);
}

std::string DriverDirectory(const std::string& name) {
    // ModuleDirectory is empty until SetModuleDirectory has run, and the result then starts with a
    // separator.
    return ModuleDirectory() + platform::kPathSeparator + DriverSubdirectory(name);
}

}  // namespace palumo::plugin
