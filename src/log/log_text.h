// What a log line holds: the time stamp and the logged text made fit to stand on one line.
#pragma once

#include <cstddef>
#include <string>

#include "platform/platform.h"

// The longest text a line keeps: a server can send requests of 64 KiB, and a log of their copies
// would fill the user's temporary folder faster than the network brings them.
constexpr std::size_t kLogTextLimit = 4096;

// "DD.MM.YYYY - hh:mm:ss  ": what stands before the text of a line written at that time.
std::string LogTimeStamp(const platform::LocalTime& time);

// The text as a line holds it: a text longer than kLogTextLimit keeps its first kLogTextLimit
// bytes followed by " [... N bytes in all]", and each CR and LF is written as the two characters
// \r and \n, so that no text can begin a line of its own (with a forged time stamp). Every other
// byte, NUL included, stays as it is.
std::string LogText(const std::string& text);
