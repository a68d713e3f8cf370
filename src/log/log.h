// The diagnostic log: one time-stamped line per event, in the user's temporary folder. The file is
// opened and closed for every line, and nothing depends on a line being written.
#pragma once

#include <memory>
#include <ostream>
#include <streambuf>
#include <string>

#include "platform/platform.h"

extern const char kLogFileName[];

// The log file in the given temporary folder.
std::string LogFilePathIn(const std::string& tempDirectory);

// "DD.MM.YYYY - hh:mm:ss  ": what stands before the text of a line written at that time.
std::string LogTimeStamp(const platform::LocalTime& time);

// One stream on the log file for one line. The first one opened after the library is loaded
// empties the file, later ones append. When the file cannot be opened the stream is in the failed
// state and takes every insertion without effect.
class LogStream {
public:
    LogStream();
    LogStream(const LogStream&) = delete;
    LogStream& operator=(const LogStream&) = delete;

    std::ostream& stream() { return stream_; }

private:
    std::unique_ptr<std::streambuf> file_;
    std::ostream stream_;
};

void WriteLogLine(std::ostream& stream, const platform::LocalTime& time, const std::string& text);

// Writes one time-stamped line. Never throws, never fails its caller.
void Log(const std::string& text);

// Writes one line without a time stamp.
void LogBare(const std::string& text);
