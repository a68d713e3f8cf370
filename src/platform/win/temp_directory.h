#pragma once

#include <string>

namespace palumo::platform {

// The temporary folder from what GetTempPathA reported into a buffer of MAX_PATH characters:
// the buffer's text for a length of 1 to MAX_PATH, else "c:" (the call failed or did not fit).
std::string TempDirectoryFromQuery(unsigned long length, const char* buffer);

}  // namespace palumo::platform
