// The log file itself: where it lives, and appending one line to it.
#pragma once

#include <cstdint>
#include <string>

#include "log/log_text.h"

namespace palumo::plugin {

extern const char kLogFileName[];

// The size at which the log is moved to its older generation and begun again, so that the two
// files together hold at most about twice this much whatever a server makes the plug-in log.
constexpr std::uint64_t kLogSizeLimit = 16 * 1024 * 1024;

// The log file in the given temporary folder.
std::string LogFilePathIn(const std::string& tempDirectory);

// Opens the log file in folder, writes line, and closes it again; with truncate
// the file is emptied first. A file that has reached kLogSizeLimit is first moved to the older
// generation, its name followed by ".1", replacing an older one, and the new file begins with a
// line saying so. When it cannot be moved (on Windows while any other process holds it open) it is
// emptied instead, and the first line says that. A line that cannot be written is lost.
void AppendLogLine(const std::string& folder, const LogLine& line, bool truncate);

}  // namespace palumo::plugin
