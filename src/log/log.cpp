#include "log/log.h"

#include <atomic>

#include "log/log_file.h"
#include "log/log_text.h"
#include "platform/platform.h"

namespace {

// The first open attempt after loading empties the file; a failed first attempt does not pass the
// truncation on, so a later successful open never destroys lines written meanwhile by others.
std::atomic<bool> truncateOnNextOpen{true};

// Appends the line that makeLine builds. A line that cannot be written (even for lack of memory)
// is lost, and only the line.
template <typename MakeLine>
void Append(MakeLine makeLine) {
    try {
        const std::string line = makeLine();
        const std::string folder = platform::TempDirectory();
        AppendLogLine(folder, line, truncateOnNextOpen.exchange(false));
    } catch (...) {
    }
}

}  // namespace

void Log(const std::string& text) {
    Append([&] { return LogTimeStamp(platform::CurrentLocalTime()) + LogText(text); });
}

void LogBare(const std::string& text) {
    Append([&] { return LogText(text); });
}
