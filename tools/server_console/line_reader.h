// Lines from a file descriptor, without blocking longer than asked, so that the console can keep
// the RDP connection serviced while someone is typing.
#pragma once

#include <chrono>
#include <optional>
#include <string>

class LineReader {
public:
    explicit LineReader(int fd) : fd_(fd) {}

    // The next line, without its line end, once one is complete (or is the unterminated last
    // one); waits at most `wait` for more input.
    std::optional<std::string> Next(std::chrono::milliseconds wait);

    // True once the input has ended and every line has been taken.
    bool atEnd() const { return ended_ && buffered_.empty(); }

private:
    std::optional<std::string> TakeLine();

    int fd_;
    std::string buffered_;
    bool ended_ = false;
};
