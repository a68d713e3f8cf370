// Where the log lives and how its file is opened.
#include <windows.h>

#include <io.h>
#include <share.h>
#include <cstdio>
#include <ext/stdio_filebuf.h>

#include "platform/platform.h"
#include "platform/win/temp_directory.h"

namespace platform {

std::string TempDirectory() {
    char buffer[MAX_PATH];
    const DWORD length = GetTempPathA(MAX_PATH, buffer);
    return TempDirectoryFromQuery(length, buffer);
}

namespace {

// A stdio_filebuf over a FILE* does not close it; this one does, once the buffer is flushed.
class OwningFileBuffer : public __gnu_cxx::stdio_filebuf<char> {
public:
    explicit OwningFileBuffer(FILE* file)
        : __gnu_cxx::stdio_filebuf<char>(file, std::ios::out), file_(file) {}
    ~OwningFileBuffer() override {
        close();
        std::fclose(file_);
    }

private:
    FILE* file_;
};

}  // namespace

LogFile OpenLogFile(const std::string& path, bool truncate) {
    FILE* file = _fsopen(path.c_str(), truncate ? "wt" : "at", _SH_DENYNO);
    if (file == nullptr) return {};
    const long long size = _filelengthi64(_fileno(file));
    return {std::make_unique<OwningFileBuffer>(file),
            size < 0 ? 0 : static_cast<std::uint64_t>(size)};
}

// Deny-none sharing leaves out delete sharing, so this fails while another process (or thread)
// holds the log open; the log then empties the file rather than let it grow.
bool MoveLogFile(const std::string& from, const std::string& to) {
    return MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
}

}  // namespace platform
