// The whole check of one driver library: its file name, loading it as the plug-in does, its
// exports, the conformance session and unloading it.
#pragma once

#include <string>

#include "watcher.h"

// path is the library's full path; every call and row goes through calls.
void CheckDriver(const std::string& path, DriverCalls& calls);
