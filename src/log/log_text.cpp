#include "log/log_text.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>

namespace {

// The stamp's fields are written zero-padded to these widths, and wider when they need to be.
const std::size_t kTwoDigits = 2;
const std::size_t kFourDigits = 4;
const std::size_t kSpacedDashLength = sizeof " - " - 1;
const std::size_t kStampGapLength = sizeof "  " - 1;
const std::size_t kWidestNumber = std::numeric_limits<std::uint64_t>::digits10 + 1;
const unsigned kRadix = 10;

// Writes value in decimal, with leading zeros up to width digits, and returns the end. Written by
// hand: every line has a stamp, and this is several times quicker than formatting it.
char* WriteDecimal(char* out, std::uint64_t value, std::size_t width) {
    std::size_t digits = 1;
    for (std::uint64_t rest = value / kRadix; rest != 0; rest /= kRadix) ++digits;
    char* const end = out + std::max(digits, width);
    for (char* digit = end; digit != out; value /= kRadix) {
        *--digit = static_cast<char>('0' + value % kRadix);
    }
    return end;
}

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
    char stamp[kStampCapacity];
    char* end = WriteDecimal(stamp, time.day, kTwoDigits);
    *end++ = '.';
    end = WriteDecimal(end, time.month, kTwoDigits);
    *end++ = '.';
    end = WriteDecimal(end, time.year, kFourDigits);
    end = std::copy_n(" - ", kSpacedDashLength, end);
    end = WriteDecimal(end, time.hour, kTwoDigits);
    *end++ = ':';
    end = WriteDecimal(end, time.minute, kTwoDigits);
    *end++ = ':';
    end = WriteDecimal(end, time.second, kTwoDigits);
    end = std::copy_n("  ", kStampGapLength, end);
    Append(stamp, static_cast<std::size_t>(end - stamp));
}

void LogLine::AppendEscaped(std::string_view text) {
    // Each kind of break is looked for with the C library's fast search, and again only once the
    // one found is passed, so that a text full of breaks still takes one pass.
    std::size_t nextReturn = text.find('\r');
    std::size_t nextFeed = text.find('\n');
    for (std::size_t position = 0;;) {
        const std::size_t lineBreak = std::min(nextReturn, nextFeed);
        if (lineBreak == std::string_view::npos) {
            Append(text.data() + position, text.size() - position);
            return;
        }
        Append(text.data() + position, lineBreak - position);
        position = lineBreak + 1;
        if (lineBreak == nextReturn) {
            AppendLiteral("\\r");
            nextReturn = text.find('\r', position);
        } else {
            AppendLiteral("\\n");
            nextFeed = text.find('\n', position);
        }
    }
}

void LogLine::AppendLengthNote(std::size_t length) {
    AppendLiteral(" [... ");
    char digits[kWidestNumber];
    Append(digits, static_cast<std::size_t>(WriteDecimal(digits, length, 1) - digits));
    AppendLiteral(" bytes in all]");
}
