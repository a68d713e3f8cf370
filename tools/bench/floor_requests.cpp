#include "floor_requests.h"

#include <algorithm>
#include <stdexcept>

#include "log_floor.h"
#include "parse_number.h"

namespace {

const char kFloorFileName[] = "palumo-bench-floor.log";
const char kKindSeparator = '/';
const char kLengthSeparator = ',';
// Far longer than any line the log writes (its texts keep at most 4 KiB).
const unsigned long kLongestLine = 1 << 20;

// The runs of text between the separators; an empty text has one empty run.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> runs;
    std::string::size_type begin = 0;
    for (std::string::size_type end = text.find(separator); end != std::string::npos;
         begin = end + 1, end = text.find(separator, begin)) {
        runs.push_back(text.substr(begin, end - begin));
    }
    runs.push_back(text.substr(begin));
    return runs;
}

}  // namespace

FloorRequests::FloorRequests(std::vector<std::vector<std::size_t>> lines)
    : lines_(std::move(lines)) {
    std::size_t longest = 0;
    for (const std::vector<std::size_t>& kindLines : lines_) {
        for (std::size_t length : kindLines) longest = std::max(longest, length);
    }
    filler_.assign(longest, 'x');
}

void FloorRequests::Run(std::size_t kind) const {
    for (std::size_t length : lines_[kind]) {
        if (!WriteFloorLine(kFloorFileName, filler_.data(), length)) {
            throw std::runtime_error(std::string("the floor could not write ") + kFloorFileName +
                                     " in the temporary folder");
        }
    }
}

std::optional<std::vector<std::vector<std::size_t>>> ParseFloorLines(const std::string& text) {
    std::vector<std::vector<std::size_t>> kinds;
    for (const std::string& kind : Split(text, kKindSeparator)) {
        kinds.emplace_back();
        if (kind.empty()) continue;
        for (const std::string& length : Split(kind, kLengthSeparator)) {
            const std::optional<unsigned long> parsed = ParseNumber(length, 1, kLongestLine);
            if (!parsed) return std::nullopt;
            kinds.back().push_back(*parsed);
        }
    }
    return kinds;
}
