#pragma once

#include <string>

// The folder a program was started from, with a trailing separator ("" for the current folder).
inline std::string ProgramFolder(const std::string& argv0) {
    const std::string::size_type separator = argv0.find_last_of("\\/");
    return separator == std::string::npos ? std::string() : argv0.substr(0, separator + 1);
}
