// The floor as the Linux log writes a line (src/platform/unix/log_file.cpp).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "log/log_file.h"
#include "log_floor.h"
#include "platform/platform.h"

const char kFloorSteps[] =
    "per line: TMPDIR lookup, open(O_WRONLY|O_APPEND|O_CREAT|O_NOFOLLOW|O_NONBLOCK|O_CLOEXEC), "
    "fstat with the regular file, owner, link count and size checks, one write, close";

namespace {

// A new log is the user's alone.
const mode_t kPrivateFile = 0600;

// The log refuses any other file: one that another user could read, or planted to be written.
bool IsOwnPlainFile(const struct stat& status) {
    return S_ISREG(status.st_mode) && status.st_uid == geteuid() && status.st_nlink == 1;
}

}  // namespace

bool WriteFloorLine(const std::string& fileName, const char* line, std::size_t length) {
    const std::string path =
        palumo::platform::TempDirectory() + palumo::platform::kPathSeparator + fileName;
    const int flags = O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    const int fd = open(path.c_str(), flags, kPrivateFile);
    if (fd < 0) return false;
    struct stat status {};
    bool written = fstat(fd, &status) == 0 && IsOwnPlainFile(status);
    if (written && static_cast<std::uint64_t>(status.st_size) >= palumo::plugin::kLogSizeLimit) {
        written = ftruncate(fd, 0) == 0;
    }
    written = written && write(fd, line, length) == static_cast<ssize_t>(length);
    return close(fd) == 0 && written;
}
