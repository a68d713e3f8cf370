/*
 * Asks Windows for the program's own path and keeps it through its last separator; a path that
 * fills the whole buffer counts as unknown.
 */
#include <windows.h>

#include <string>

#include "program_folder.h"

namespace {
// The longest path Windows has, in characters.
const DWORD kLongestPath = 32768;
}  // namespace

std::string ProgramFolder() {
    std::string path(kLongestPath, '\0');
    const DWORD length = GetModuleFileNameA(nullptr, &path[0], kLongestPath);
    if (length == 0 || length == kLongestPath) return std::string();
    path.resize(length);
    return path.substr(0, path.find_last_of("\\/") + 1);
}
