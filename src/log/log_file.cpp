#include "log/log_file.h"

#include <memory>
#include <streambuf>

#include "log/log_text.h"
#include "platform/platform.h"

const char kLogFileName[] = "PalumoClientDriver.log";

namespace {

// The one older generation is the log file's name with this ending.
const char kOlderGenerationSuffix[] = ".1";

std::string PathIn(const std::string& folder, const char* fileName) {
    return folder + platform::kPathSeparator + fileName;
}

// The line and its end in one put and one flush, so that it reaches the file in one write and not
// mixed with the lines of other processes.
void WriteLine(std::streambuf& file, const std::string& line) {
    const std::string withLineEnd = line + '\n';
    file.sputn(withLineEnd.data(), static_cast<std::streamsize>(withLineEnd.size()));
    file.pubsync();
}

// Begins the log again after it reached its limit: moves it to the older generation, or empties it
// where it cannot be moved, and says which in its first line.
std::unique_ptr<std::streambuf> BeginAgain(const std::string& folder) {
    const std::string path = PathIn(folder, kLogFileName);
    const bool moved = platform::MoveLogFile(path, path + kOlderGenerationSuffix);
    std::unique_ptr<std::streambuf> file = platform::OpenLogFile(path, !moved).buffer;
    if (file == nullptr) return nullptr;
    const std::string older = kLogFileName + std::string(kOlderGenerationSuffix);
    const std::string note =
        moved ? "Log continued from " + older
              : "Log emptied at its size limit: it could not be moved to " + older;
    WriteLine(*file, LogTimeStamp(platform::CurrentLocalTime()) + note);
    return file;
}

}  // namespace

std::string LogFilePathIn(const std::string& tempDirectory) {
    return PathIn(tempDirectory, kLogFileName);
}

void AppendLogLine(const std::string& folder, const std::string& line, bool truncate) {
    platform::LogFile file = platform::OpenLogFile(LogFilePathIn(folder), truncate);
    if (file.buffer != nullptr && file.size >= kLogSizeLimit) {
        // Closed first: Windows moves no file that is open, not even in this process. Two writers
        // that reach the limit at the same moment may both begin the log again, the later one
        // emptying the new file or moving it over the older generation: lines are lost then, but
        // the log still keeps within its limit.
        file.buffer.reset();
        file.buffer = BeginAgain(folder);
    }
    if (file.buffer != nullptr) WriteLine(*file.buffer, line);
}
