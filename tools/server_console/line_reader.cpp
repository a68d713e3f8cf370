/*
 * Buffers raw reads and hands out one line per call; a complete line already buffered is returned
 * before the descriptor is polled again.
 */
#include "line_reader.h"

#include <poll.h>
#include <unistd.h>

std::optional<std::string> LineReader::Next(std::chrono::milliseconds wait) {
    if (auto line = TakeLine()) return line;
    if (ended_) return std::nullopt;
    pollfd input{fd_, POLLIN, 0};
    if (poll(&input, 1, static_cast<int>(wait.count())) <= 0) return std::nullopt;
    char chunk[4096];
    const ssize_t got = read(fd_, chunk, sizeof(chunk));
    if (got > 0) {
        buffered_.append(chunk, static_cast<std::size_t>(got));
    } else {
        ended_ = true;
    }
    return TakeLine();
}

std::optional<std::string> LineReader::TakeLine() {
    const std::size_t end = buffered_.find('\n');
    // After the input ends, unterminated text left over is the last line; with npos, substr and
    // erase take all of it.
    if (end == std::string::npos && !(ended_ && !buffered_.empty())) return std::nullopt;
    std::string line = buffered_.substr(0, end);
    buffered_.erase(0, end == std::string::npos ? end : end + 1);
    return line;
}
