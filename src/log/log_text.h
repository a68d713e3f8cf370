// What a log line holds: the time stamp, the logged text made fit to stand on one line, and the
// line end, made in place so that writing a line asks nothing of the heap.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "platform/platform.h"

namespace palumo::plugin {

// The longest text a line keeps: a server can send requests of 64 KiB, and a log of their copies
// would fill the user's temporary folder faster than the network brings them.
constexpr std::size_t kLogTextLimit = 4096;

class LogLine {
public:
    // With a stamp, the line begins with "DD.MM.YYYY - hh:mm:ss  ". Then the text, which is the
    // count pieces one after the other, never joined in memory: one longer
    // than kLogTextLimit keeps its first kLogTextLimit bytes followed by " [... N bytes in all]".
    // Each CR and LF is written as the two characters \r and \n, so that no text can begin a line
    // of its own (with a forged time stamp), and every other byte a terminal acts on (the control
    // bytes but NUL and TAB, and DEL) as \xHH, so that showing the log cannot drive the terminal.
    // Every other byte, NUL and the backslash included, stays as it is, so that a line without
    // such bytes reads as it always has. Last comes the platform's line end.
    LogLine(const platform::LocalTime* stamp, const std::string_view* pieces, std::size_t count);

    const char* Data() const { return bytes_.data(); }
    std::size_t Size() const { return size_; }

private:
    // Room for the widest values the fields can hold, not only for real dates.
    static constexpr std::size_t kStampCapacity =
        sizeof "4294967295.4294967295.4294967295 - 4294967295:4294967295:4294967295  ";
    static constexpr std::size_t kLengthNoteCapacity =
        sizeof " [... 18446744073709551615 bytes in all]";
    static constexpr std::size_t kWidestLineEnd = sizeof "\r\n";
    // Every kept byte may be written as four (\xHH).
    static constexpr std::size_t kWidestEscape = sizeof "\\xHH" - 1;
    static constexpr std::size_t kCapacity =
        kStampCapacity + kWidestEscape * kLogTextLimit + kLengthNoteCapacity + kWidestLineEnd;

    void Append(const char* text, std::size_t length);
    template <std::size_t Size>
    void AppendLiteral(const char (&text)[Size]) {
        Append(text, Size - 1);
    }
    void AppendStamp(const platform::LocalTime& time);
    void AppendEscaped(std::string_view text);
    void AppendControlByte(unsigned char byte);
    void AppendLengthNote(std::size_t length);

    std::array<char, kCapacity> bytes_;
    std::size_t size_ = 0;
};

}  // namespace palumo::plugin
