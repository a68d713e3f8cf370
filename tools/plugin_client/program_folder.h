// Where a local program finds the plug-in: beside itself.
#pragma once

#include <string>

// The folder a program was started from, with a trailing separator ("" for the current folder).
inline std::string ProgramFolder(const std::string& argv0) {
    const std::string::size_type separator = argv0.find_last_of("\\/");
    return separator == std::string::npos ? std::string() : argv0.substr(0, separator + 1);
}

// The plug-in's file name on this platform.
std::string PluginFileName();
