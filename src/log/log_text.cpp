#include "log/log_text.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>

namespace {

// The stamp's fields are written zero-padded to these widths, and wider when they need to be.
const std::size_t kTwoDigits = 2;
const std::size_t kFourDigits = 4;

}  // namespace

LogLine::LogLine(const platform::LocalTime* stamp, const std::string_view* pieces,
                 std::size_t count) {
    if (stamp != nullptr) AppendStamp(*stamp);
    std::size_t length = 0;
    for (std::size_t piece = 0; piece < count; ++piece) {
        const std::size_t kept = length < kLogTextLimit ? kLogTextLimit - length : 0;
        AppendEscaped(pieces[piece].substr(0, kept));
        length += pieces[piece].size();
    }
    if (length > kLogTextLimit) AppendLengthNote(length);
    Append(platform::kLogLineEnd, std::strlen(platform::kLogLineEnd));
}

void LogLine::Append(const char* text, std::size_t length) {
    const std::size_t fitting = std::min(length, bytes_.size() - size_);
    std::memcpy(bytes_.data() + size_, text, fitting);
    size_ += fitting;
}

void LogLine::AppendStamp(const platform::LocalTime& time) {
    AppendNumber(time.day, kTwoDigits);
    AppendLiteral(".");
    AppendNumber(time.month, kTwoDigits);
    AppendLiteral(".");
    AppendNumber(time.year, kFourDigits);
    AppendLiteral(" - ");
    AppendNumber(time.hour, kTwoDigits);
    AppendLiteral(":");
    AppendNumber(time.minute, kTwoDigits);
    AppendLiteral(":");
    AppendNumber(time.second, kTwoDigits);
    AppendLiteral("  ");
}

void LogLine::AppendNumber(std::uint64_t value, std::size_t leastDigits) {
    char digits[std::numeric_limits<std::uint64_t>::digits10 + 1];
    const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, value);
    const auto length = static_cast<std::size_t>(end.ptr - digits);
    for (std::size_t padding = length; padding < leastDigits; ++padding) AppendLiteral("0");
    Append(digits, length);
}

void LogLine::AppendEscaped(std::string_view text) {
    const char* const end = text.data() + text.size();
    for (const char* run = text.data();;) {
        const char* const lineBreak =
            std::find_if(run, end, [](char c) { return c == '\r' || c == '\n'; });
        Append(run, static_cast<std::size_t>(lineBreak - run));
        if (lineBreak == end) return;
        AppendLiteral(*lineBreak == '\r' ? "\\r" : "\\n");
        run = lineBreak + 1;
    }
}

void LogLine::AppendLengthNote(std::size_t length) {
    AppendLiteral(" [... ");
    AppendNumber(length, 0);
    AppendLiteral(" bytes in all]");
}
