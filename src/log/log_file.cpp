#include "log/log_file.h"

#include "log/log_text.h"
#include "platform/platform.h"

namespace palumo::plugin {

const char kLogFileName[] = "PalumoClientDriver.log";

namespace {

// The one older generation is the log file's name with this ending.
const char kOlderGenerationSuffix[] = ".1";

std::string PathIn(const std::string& folder, const char* fileName) {
    return folder + platform::kPathSeparator + fileName;
}

// Begins the log again after it reached its limit: moves it to the older generation, or empties it
// where it cannot be moved, and says which in its first line.
void BeginAgain(const std::string& folder, platform::LogFile& file) {
    const std::string path = PathIn(folder, kLogFileName);
    const bool moved = platform::MoveLogFile(path, path + kOlderGenerationSuffix);
    if (!file.Open(path, !moved)) return;
    const std::string older = kLogFileName + std::string(kOlderGenerationSuffix);
    const std::string note =
        moved ? "Log continued from " + older
              : "Log emptied at its size limit: it could not be moved to " + older;
    const platform::LocalTime now = platform::CurrentLocalTime();
    const std::string_view piece(note);
    const LogLine line(&now, &piece, 1);
    file.Append(line.Data(), line.Size());
}

}  // namespace

std::string LogFilePathIn(const std::string& tempDirectory) {
    return PathIn(tempDirectory, kLogFileName);
}

void AppendLogLine(const std::string& folder, const LogLine& line, bool truncate) {
    platform::LogFile file;
    if (file.Open(LogFilePathIn(folder), truncate) && file.Size() >= kLogSizeLimit) {
        // Closed first: Windows moves no file that is open, not even in this process. Two writers
        // that reach the limit at the same moment may both begin the log again, the later one
        // emptying the new file or moving it over the older generation: lines are lost then, but
        // the log still keeps within its limit.
        file.Close();
        BeginAgain(folder, file);
    }
    file.Append(line.Data(), line.Size());
}

}  // namespace palumo::plugin
