// Where "Init" looks for a driver: listed instrument models have a folder of their own under
// "drivers" beside the plug-in, every other driver lives in "drivers/Palumo".
#pragma once

#include <string>

namespace palumo::plugin {

// The folder of the plug-in library file, without a trailing separator; set once when it loads.
const std::string& ModuleDirectory();
void SetModuleDirectory(const std::string& directory);

// The part of a file path before its last "\" or "/"; the whole path when it has neither.
std::string ModuleDirectoryOf(const std::string& modulePath);

// The file name of a path without folder and without its last extension.
std::string DriverBaseName(const std::string& text);

// The driver's folder relative to the plug-in: its own for a listed model (any case), else Palumo.
std::string DriverSubdirectory(const std::string& name);

std::string DriverDirectory(const std::string& name);

}  // namespace palumo::plugin
