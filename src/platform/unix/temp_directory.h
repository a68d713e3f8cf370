#pragma once

#include <string>

namespace palumo::platform {

// The temporary folder from the values of TMPDIR and XDG_RUNTIME_DIR (null when unset): the first
// of them that is not empty, else "/tmp". The user's runtime folder comes before /tmp because it is
// the user's own, where no one else can plant a file or read the log.
std::string TempDirectoryFromEnvironment(const char* tmpdir, const char* xdgRuntimeDir);

}  // namespace palumo::platform
