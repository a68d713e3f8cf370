// The floor of the plug-in's log: what writing one log line must cost at the least, done as the
// plug-in's log does it and no more. It writes to a file of its own in the same temporary folder,
// so on the same file system as the log.
#pragma once

#include <cstddef>
#include <string>

// Looks the temporary folder up, opens the file fileName there with the log's flags and sharing,
// makes the log's checks on it, writes length bytes of line in one write and closes it. Like the
// log, it keeps the file within the log's size limit, here by emptying it. False when a step
// failed.
bool WriteFloorLine(const std::string& fileName, const char* line, std::size_t length);

// The steps above as this platform takes them, for the report.
extern const char kFloorSteps[];
