/*
 * Reads the /proc/self/exe link and keeps it up to its last slash.
 */
#include <climits>
#include <string>

#include <unistd.h>

#include "program_folder.h"

std::string ProgramFolder() {
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof(path));
    // A result that fills the whole buffer may be a cut-off path, so it counts as unknown.
    if (length <= 0 || static_cast<std::size_t>(length) == sizeof(path)) return std::string();
    const std::string program(path, static_cast<std::size_t>(length));
    return program.substr(0, program.rfind('/') + 1);
}
