#include "platform/unix/temp_directory.h"

namespace platform {

std::string TempDirectoryFromEnvironment(const char* tmpdir) {
    if (tmpdir == nullptr || *tmpdir == '\0') return "/tmp";
    return tmpdir;
}

}  // namespace platform
