// Where the log lives and how its file is opened.
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <ext/stdio_filebuf.h>

#include "platform/platform.h"
#include "platform/unix/temp_directory.h"

namespace platform {

std::string TempDirectory() { return TempDirectoryFromEnvironment(std::getenv("TMPDIR")); }

std::unique_ptr<std::streambuf> OpenLogFile(const std::string& path, bool truncate) {
    // In a shared /tmp another user could plant a link here: never follow one, and keep the file
    // private to the user.
    const int flags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | (truncate ? O_TRUNC : O_APPEND);
    const int fd = open(path.c_str(), flags, 0600);
    if (fd < 0) return nullptr;
    return std::make_unique<__gnu_cxx::stdio_filebuf<char>>(fd, std::ios::out);
}

}  // namespace platform
