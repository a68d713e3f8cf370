/*
 * Returns the first of the two environment values that is set and not empty, copied as it stands
 * with no check that the folder exists, else "/tmp".
 */
#include "platform/unix/temp_directory.h"

namespace palumo::platform {

namespace {

bool IsSet(const char* value) { return value != nullptr && *value != '\0'; }

}  // namespace

std::string TempDirectoryFromEnvironment(const char* tmpdir, const char* xdgRuntimeDir) {
    if (IsSet(tmpdir)) return tmpdir;
    if (IsSet(xdgRuntimeDir)) return xdgRuntimeDir;
    return "/tmp";
}

}  // namespace palumo::platform
