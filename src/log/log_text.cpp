#include "log/log_text.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <limits>

namespace {

const char kLineBreaks[] = "\r\n";

}  // namespace

LogLine::LogLine(const platform::LocalTime* stamp, const std::string& text) {
    if (stamp != nullptr) AppendStamp(*stamp);
    const std::size_t kept = std::min(text.size(), kLogTextLimit);
    AppendEscaped(text, kept);
    if (text.size() > kept) AppendLengthNote(text.size());
    Append(platform::kLogLineEnd, std::strlen(platform::kLogLineEnd));
}

void LogLine::Append(const char* text, std::size_t length) {
    const std::size_t fitting = std::min(length, bytes_.size() - size_);
    std::memcpy(bytes_.data() + size_, text, fitting);
    size_ += fitting;
}

void LogLine::AppendStamp(const platform::LocalTime& time) {
    char stamp[kStampCapacity];
    const int length =
        std::snprintf(stamp, sizeof stamp, "%02u.%02u.%04u - %02u:%02u:%02u  ", time.day,
                      time.month, time.year, time.hour, time.minute, time.second);
    if (length > 0) Append(stamp, static_cast<std::size_t>(length));
}

void LogLine::AppendEscaped(const std::string& text, std::size_t kept) {
    std::size_t index = 0;
    while (index < kept) {
        const std::size_t run = std::min(text.find_first_of(kLineBreaks, index), kept);
        Append(text.data() + index, run - index);
        if (run == kept) break;
        AppendLiteral(text[run] == '\r' ? "\\r" : "\\n");
        index = run + 1;
    }
}

void LogLine::AppendLengthNote(std::size_t length) {
    AppendLiteral(" [... ");
    char digits[std::numeric_limits<std::size_t>::digits10 + 1];
    const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, length);
    Append(digits, static_cast<std::size_t>(end.ptr - digits));
    AppendLiteral(" bytes in all]");
}
