// The seam between the plug-in and the operating system. Everything that differs between Windows
// and Linux sits behind these declarations; src/platform/win and src/platform/unix implement them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace palumo::platform {

// The separator the platform's own paths are written with.
extern const char kPathSeparator;
// The file name ending of a loadable library, dot included.
extern const char kLibrarySuffix[];
// The loader's limit for a path, terminator included: a longer one is refused, never cut.
extern const std::size_t kMaxPathLength;

struct LocalTime {
    unsigned year;
    unsigned month;
    unsigned day;
    unsigned hour;
    unsigned minute;
    unsigned second;
};

LocalTime CurrentLocalTime();

// The user's temporary folder; on Windows it usually ends in a separator, on Linux it does not.
std::string TempDirectory();

// What ends a line of the log: "\r\n" on Windows, "\n" elsewhere.
extern const char kLogLineEnd[];

// The log file, opened for one line and closed again. Every write goes to the end of the file;
// other writers and readers are never locked out. Linux writes only to a regular file of the
// user's own with no other link, never follows a link and never waits, and says once per process
// on standard error why it writes no log.
class LogFile {
public:
    LogFile() = default;
    ~LogFile() { Close(); }
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    // Closes what was open, then opens the file at path; with truncate it is emptied first.
    // False when it cannot be opened.
    bool Open(const std::string& path, bool truncate);
    bool IsOpen() const { return handle_ != kClosed; }
    // The size of the file when it was opened.
    std::uint64_t Size() const { return size_; }
    // Writes the bytes in one piece, so that they are not mixed with other processes' lines.
    void Append(const char* data, std::size_t size);
    void Close();

private:
    // A file descriptor or a Windows handle; -1 is neither.
    static constexpr std::intptr_t kClosed = -1;

    std::intptr_t handle_ = kClosed;
    std::uint64_t size_ = 0;
};

// Moves the log file at from to the path to, replacing what is there; false when it cannot be
// moved (on Windows while any process holds it open).
bool MoveLogFile(const std::string& from, const std::string& to);

using LibraryHandle = void*;
using GenericFunction = void (*)();

// Null when the library cannot be loaded; LastError() then tells why. An absolute path loads that
// very file and no library found by a search; on Windows the library's own dependencies are then
// looked for in its folder first, then in the system's, never in the current folder or on PATH.
LibraryHandle OpenLibrary(const char* path);
// Null when the library lacks the name; LastError() then tells why.
GenericFunction FindFunction(LibraryHandle library, const char* name);
void CloseLibrary(LibraryHandle library);
// The calling thread's last error of the calls above, with the Windows codes on both platforms.
std::uint32_t LastError();
void SetLastError(std::uint32_t code);
// The loader's own words on the last failure of the calls above, where it gives any.
std::string LastLoaderMessage();

// Whether the library's own unload runs under the system loader's lock (Windows' loader lock):
// code run there must not wait for other threads, so a driver is not asked to stop there.
extern const bool kUnloadHoldsLoaderLock;

// Tells the user something went wrong, where nothing else would; returns once it was seen.
void ShowMessage(const std::string& text, const std::string& caption);

// What the C library's printf writes for a NaN whose sign bit is set (glibc writes the sign, MinGW
// does not): the numbers of a reply have always been written as printf writes them.
extern const char kNegativeNanText[];

}  // namespace palumo::platform
