#include "log/log_text.h"

#include <algorithm>
#include <cstdio>

std::string LogTimeStamp(const platform::LocalTime& time) {
    // Room for the widest values the fields can hold, not only for real dates.
    char stamp[sizeof "4294967295.4294967295.4294967295 - 4294967295:4294967295:4294967295  "];
    std::snprintf(stamp, sizeof stamp, "%02u.%02u.%04u - %02u:%02u:%02u  ", time.day, time.month,
                  time.year, time.hour, time.minute, time.second);
    return stamp;
}

std::string LogText(const std::string& text) {
    const std::size_t kept = std::min(text.size(), kLogTextLimit);
    std::string written;
    written.reserve(kept);
    for (std::size_t index = 0; index < kept; ++index) {
        switch (text[index]) {
            case '\r':
                written += "\\r";
                break;
            case '\n':
                written += "\\n";
                break;
            default:
                written += text[index];
        }
    }
    if (text.size() > kept) written += " [... " + std::to_string(text.size()) + " bytes in all]";
    return written;
}
