// Where the log lives and how its file is opened.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/platform.h"
#include "platform/unix/temp_directory.h"

namespace palumo::platform {

namespace {

// Said once per process: the reason would otherwise come again with every line.
std::atomic<bool> refusalReported{false};

const char kNotARegularFile[] = "it is not a regular file";

void ReportNoLog(const std::string& path, const char* reason) {
    if (refusalReported.exchange(true)) return;
    std::fprintf(stderr, "PalumoClientDriver: no log written to %s: %s\n", path.c_str(), reason);
}

const char* OpenFailure(int error) {
    switch (error) {
        case ELOOP:
            return "it is a symbolic link";
        case ENXIO:  // a FIFO without a reader, or a socket
            return kNotARegularFile;
        default:
            return std::strerror(error);
    }
}

// Why the opened file must not take the log, or null when it may. In a shared /tmp another user
// can plant a FIFO, a file of theirs that they can read, or a hard link to someone else's file.
const char* Refusal(const struct stat& status) {
    if (!S_ISREG(status.st_mode)) return kNotARegularFile;
    if (status.st_uid != geteuid()) return "it belongs to another user";
    if (status.st_nlink != 1) return "it has other hard links";
    return nullptr;
}

}  // namespace

std::string TempDirectory() {
    return TempDirectoryFromEnvironment(std::getenv("TMPDIR"), std::getenv("XDG_RUNTIME_DIR"));
}

bool LogFile::Open(const std::string& path, bool truncate) {
    Close();
    // Never O_TRUNC here: only a file found to be the user's own may be emptied. O_NONBLOCK keeps
    // a planted FIFO from holding up the process that loads the plug-in. A new log is private.
    const int flags = O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    const int fd = open(path.c_str(), flags, 0600);
    if (fd < 0) {
        ReportNoLog(path, OpenFailure(errno));
        return false;
    }
    struct stat status {};
    const char* refusal = fstat(fd, &status) != 0 ? std::strerror(errno) : Refusal(status);
    if (refusal == nullptr && truncate) {
        if (ftruncate(fd, 0) != 0) refusal = std::strerror(errno);
        status.st_size = 0;
    }
    if (refusal != nullptr) {
        close(fd);
        ReportNoLog(path, refusal);
        return false;
    }
    handle_ = fd;
    size_ = static_cast<std::uint64_t>(status.st_size);
    return true;
}

void LogFile::Append(const char* data, std::size_t size) {
    if (!IsOpen()) return;
    // A regular file takes the whole line at once; the loop only finishes what a signal cut short.
    while (size > 0) {
        const ssize_t written = write(static_cast<int>(handle_), data, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;
        data += written;
        size -= static_cast<std::size_t>(written);
    }
}

void LogFile::Close() {
    if (!IsOpen()) return;
    close(static_cast<int>(handle_));
    handle_ = kClosed;
}

bool MoveLogFile(const std::string& from, const std::string& to) {
    return rename(from.c_str(), to.c_str()) == 0;
}

}  // namespace palumo::platform
