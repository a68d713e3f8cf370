#include "log/log.h"

#include <atomic>
#include <cstdio>

const char kLogFileName[] = "PalumoClientDriver.log";

namespace {

// The first open attempt after loading empties the file; a failed first attempt does not pass the
// truncation on, so a later successful open never destroys lines written meanwhile by others.
std::atomic<bool> truncateOnNextOpen{true};

}  // namespace

std::string LogFilePathIn(const std::string& tempDirectory) {
    return tempDirectory + platform::kPathSeparator + kLogFileName;
}

std::string LogTimeStamp(const platform::LocalTime& time) {
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "%02u.%02u.%04u - %02u:%02u:%02u  ", time.day, time.month,
                  time.year, time.hour, time.minute, time.second);
    return stamp;
}

LogStream::LogStream()
    : file_(platform::OpenLogFile(LogFilePathIn(platform::TempDirectory()),
                                  truncateOnNextOpen.exchange(false))),
      stream_(file_.get()) {}

void WriteLogLine(std::ostream& stream, const platform::LocalTime& time, const std::string& text) {
    stream << LogTimeStamp(time) << text << '\n';
    stream.flush();
}

namespace {

// Opens the log for one line and hands it to write. A line that cannot be written (even for lack of
// memory) is lost, and only the line.
template <typename Write>
void WithLogStream(Write write) {
    try {
        LogStream log;
        write(log.stream());
    } catch (...) {
    }
}

}  // namespace

void Log(const std::string& text) {
    WithLogStream(
        [&](std::ostream& stream) { WriteLogLine(stream, platform::CurrentLocalTime(), text); });
}

void LogBare(const std::string& text) {
    WithLogStream([&](std::ostream& stream) {
        stream << text << '\n';
        stream.flush();
    });
}
