#pragma once

#include <string>

namespace platform {

// The temporary folder from the value of TMPDIR (null when unset): that value unless it is empty,
// else "/tmp".
std::string TempDirectoryFromEnvironment(const char* tmpdir);

}  // namespace platform
