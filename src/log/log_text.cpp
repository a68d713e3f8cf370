#include "log/log_text.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>

namespace palumo::plugin {

namespace {

// The stamp's fields are written zero-padded to these widths, and wider when they need to be.
const std::size_t kTwoDigits = 2;
const std::size_t kFourDigits = 4;
const std::size_t kSpacedDashLength = sizeof " - " - 1;
const std::size_t kStampGapLength = sizeof "  " - 1;
const std::size_t kWidestNumber = std::numeric_limits<std::uint64_t>::digits10 + 1;
const unsigned kRadix = 10;

const unsigned char kLastControlByte = 0x1F;
const unsigned char kDeleteByte = 0x7F;
const char kHexDigits[] = "0123456789ABCDEF";
const unsigned kHexRadix = 16;
const std::size_t kByteValues = 256;

// The bytes not written as themselves: every byte a terminal acts on but NUL, which the log has
// always kept, and TAB, which only moves to the next column.
constexpr std::array<bool, kByteValues> EscapedBytes() {
    std::array<bool, kByteValues> escaped{};
    for (unsigned byte = 1; byte <= kLastControlByte; ++byte) escaped[byte] = byte != '\t';
    escaped[kDeleteByte] = true;
    return escaped;
}
constexpr std::array<bool, kByteValues> kEscapedBytes = EscapedBytes();

// Texts are looked through sixteen bytes at a time, several times quicker than byte by byte:
// nearly every byte of a request or a reply is kept as it is. GCC's and clang's vector extension
// compares them all at once.
const std::size_t kBlockLength = 16;
const unsigned char kFirstPrintableByte = kLastControlByte + 1;
using Block = unsigned char __attribute__((vector_size(kBlockLength)));

// Whether any of the kBlockLength bytes at bytes may be written as an escape (NUL and TAB are told
// apart byte by byte).
bool MayHoldEscapedByte(const char* bytes) {
    Block block;
    std::memcpy(&block, bytes, kBlockLength);
    const auto found = (block < kFirstPrintableByte) | (block == kDeleteByte);
    std::uint64_t halves[2];
    std::memcpy(halves, &found, sizeof halves);
    return (halves[0] | halves[1]) != 0;
}

// The first position from start on that begins a block which may hold an escaped byte, or the
// last bytes of the text, too few for a block; every byte before it is kept as it is.
std::size_t SkipKeptBlocks(std::string_view text, std::size_t start) {
    std::size_t position = start;
    while (position + kBlockLength <= text.size() && !MayHoldEscapedByte(text.data() + position))
        position += kBlockLength;
    return position;
}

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
    // The bytes kept as they are go out in runs, between the bytes that are escaped.
    std::size_t runStart = 0;
    for (std::size_t position = 0; position < text.size();) {
        position = SkipKeptBlocks(text, position);
        const std::size_t blockEnd = std::min(position + kBlockLength, text.size());
        for (; position < blockEnd; ++position) {
            if (!kEscapedBytes[static_cast<unsigned char>(text[position])]) continue;
            Append(text.data() + runStart, position - runStart);
            runStart = position + 1;
            AppendControlByte(static_cast<unsigned char>(text[position]));
        }
    }
    Append(text.data() + runStart, text.size() - runStart);
}

void LogLine::AppendControlByte(unsigned char byte) {
    switch (byte) {
        case '\r':
            AppendLiteral("\\r");
            break;
        case '\n':
            AppendLiteral("\\n");
            break;
        default:
            const char escape[] = {'\\', 'x', kHexDigits[byte / kHexRadix],
                                   kHexDigits[byte % kHexRadix]};
            Append(escape, sizeof escape);
            break;
    }
}

void LogLine::AppendLengthNote(std::size_t length) {
    AppendLiteral(" [... ");
    char digits[kWidestNumber];
    Append(digits, static_cast<std::size_t>(WriteDecimal(digits, length, 1) - digits));
    AppendLiteral(" bytes in all]");
}

}  // namespace palumo::plugin
