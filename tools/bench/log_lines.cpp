/*
 * Measures what an action adds to a log file: the size before it, then the bytes from that offset
 * after it, cut into line lengths. Each length counts the line's '\n'; a trailing part without one
 * is not counted.
 */
#include "log_lines.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

std::uintmax_t SizeOf(const std::string& path) {
    std::error_code missing;
    const std::uintmax_t size = std::filesystem::file_size(path, missing);
    // A missing file counts as size 0, so a log the action creates is read from its start.
    return missing ? 0 : size;
}

// The bytes from offset to the end, as they are on disk (no line end translation).
std::string TailOf(const std::string& path, std::uintmax_t offset) {
    std::ifstream file(path, std::ios::binary);
    file.seekg(static_cast<std::streamoff>(offset));
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

}  // namespace

std::vector<std::size_t> LineLengths(const std::string& text) {
    std::vector<std::size_t> lengths;
    std::size_t start = 0;
    for (std::size_t end = text.find('\n'); end != std::string::npos;
         end = text.find('\n', start)) {
        // "ab\ncd\n" gives 3 and 3: each length includes its '\n', and anything after the last
        // '\n' is left out.
        lengths.push_back(end + 1 - start);
        start = end + 1;
    }
    return lengths;
}

std::vector<std::size_t> LinesAddedBy(const std::string& path,
                                      const std::function<void()>& action) {
    const std::uintmax_t before = SizeOf(path);
    action();
    return LineLengths(TailOf(path, before));
}
