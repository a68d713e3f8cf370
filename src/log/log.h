// The diagnostic log: one time-stamped line per event, in the user's temporary folder. The file is
// opened and closed for every line, and nothing depends on a line being written.
#pragma once

#include <string>

// Writes one time-stamped line. Never throws, never fails its caller.
void Log(const std::string& text);

// Writes one line without a time stamp, just as Log does otherwise.
void LogBare(const std::string& text);
