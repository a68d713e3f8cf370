#include <limits.h>

#include <ctime>
#include <iostream>

#include "platform/platform.h"

namespace palumo::platform {

const char kPathSeparator = '/';
const std::size_t kMaxPathLength = PATH_MAX;
const char kLibrarySuffix[] = ".so";
const char kLogLineEnd[] = "\n";
const char kNegativeNanText[] = "-nan";
// dlclose runs the destructors without a lock that a thread needs in order to end.
const bool kUnloadHoldsLoaderLock = false;

LocalTime CurrentLocalTime() {
    // Every log line asks, mostly many times a second: the conversion, which weighs the time
    // zone's rules, is made once per second and thread.
    thread_local std::time_t convertedSecond = -1;
    thread_local LocalTime converted{};
    const std::time_t now = std::time(nullptr);
    if (now == convertedSecond) return converted;
    std::tm local{};
    localtime_r(&now, &local);
    converted = {
        static_cast<unsigned>(local.tm_year + 1900), static_cast<unsigned>(local.tm_mon + 1),
        static_cast<unsigned>(local.tm_mday),        static_cast<unsigned>(local.tm_hour),
        static_cast<unsigned>(local.tm_min),         static_cast<unsigned>(local.tm_sec)};
    convertedSecond = now;
    return converted;
}

void ShowMessage(const std::string& text, const std::string& caption) {
    std::cerr << caption << ": " << text << std::endl;
}

}  // namespace palumo::platform
