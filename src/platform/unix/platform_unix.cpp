#include <limits.h>

#include <ctime>
#include <iostream>

#include "platform/platform.h"

namespace platform {

const char kPathSeparator = '/';
const std::size_t kMaxPathLength = PATH_MAX;
const char kLibrarySuffix[] = ".so";
const char kNegativeNanText[] = "-nan";

LocalTime CurrentLocalTime() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {static_cast<unsigned>(local.tm_year + 1900), static_cast<unsigned>(local.tm_mon + 1),
            static_cast<unsigned>(local.tm_mday),        static_cast<unsigned>(local.tm_hour),
            static_cast<unsigned>(local.tm_min),         static_cast<unsigned>(local.tm_sec)};
}

void ShowMessage(const std::string& text, const std::string& caption) {
    std::cerr << caption << ": " << text << std::endl;
}

}  // namespace platform
