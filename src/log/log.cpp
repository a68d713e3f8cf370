#include "log/log.h"

#include <atomic>

#include "log/log_file.h"
#include "log/log_text.h"
#include "platform/platform.h"

namespace palumo::plugin {

namespace {

// The first open attempt after loading empties the file; a failed first attempt does not pass the
// truncation on, so a later successful open never destroys lines written meanwhile by others.
std::atomic<bool> truncateOnNextOpen{true};

// A line that cannot be written (even for lack of memory) is lost, and only the line.
void Append(const platform::LocalTime* stamp, const std::string_view* pieces, std::size_t count) {
    try {
        const LogLine line(stamp, pieces, count);
        const std::string folder = platform::TempDirectory();
        AppendLogLine(folder, line, truncateOnNextOpen.exchange(false));
    } catch (...) {
    }
}

}  // namespace

void Log(const std::string& text) { LogJoined({text}); }

void LogJoined(const LogPieces& pieces) {
    const platform::LocalTime now = platform::CurrentLocalTime();
    Append(&now, pieces.data(), pieces.size());
}

void LogJoined(std::initializer_list<std::string_view> pieces) {
    const platform::LocalTime now = platform::CurrentLocalTime();
    Append(&now, pieces.begin(), pieces.size());
}

void LogBare(const std::string& text) {
    const std::string_view piece(text);
    Append(nullptr, &piece, 1);
}

}  // namespace palumo::plugin
