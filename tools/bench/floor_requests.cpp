/*
 * FloorRequests replays, for one request of a kind, the line lengths that request makes the
 * plug-in log, each as one WriteFloorLine call on the floor's own file. ParseFloorLines reads
 * those lengths from text such as "35,60/40,21" and refuses the whole text if any length is not a
 * whole number from 1 to kLongestLine.
 */
#include "floor_requests.h"

#include <algorithm>
#include <stdexcept>

#include "log_floor.h"
#include "text/split.h"
#include "text/whole_number.h"

namespace {

const char kFloorFileName[] = "palumo-bench-floor.log";
const char kKindSeparator[] = "/";
const char kLengthSeparator[] = ",";
// Far longer than any line the log writes (its texts keep at most 4 KiB).
const unsigned long kLongestLine = 1 << 20;

}  // namespace

FloorRequests::FloorRequests(std::vector<std::vector<std::size_t>> lines)
    : lines_(std::move(lines)) {
    std::size_t longest = 0;
    for (const std::vector<std::size_t>& kindLines : lines_) {
        for (std::size_t length : kindLines) longest = std::max(longest, length);
    }
    // One buffer of 'x' as long as the longest line, so each write takes a prefix of it and no
    // line is built per call.
    filler_.assign(longest, 'x');
}

void FloorRequests::Run(std::size_t kind) const {
    for (std::size_t length : lines_[kind]) {
        // Stops at the first line that cannot be written and throws.
        if (!WriteFloorLine(kFloorFileName, filler_.data(), length)) {
            throw std::runtime_error(std::string("the floor could not write ") + kFloorFileName +
                                     " in the temporary folder");
        }
    }
}

std::optional<std::vector<std::vector<std::size_t>>> ParseFloorLines(const std::string& text) {
    std::vector<std::vector<std::size_t>> kinds;
    for (const std::string& kind : palumo::text::Split(text, kKindSeparator)) {
        kinds.emplace_back();
        // An empty part still counts as a kind, one with no lines, so kind numbers stay in step
        // with their place in the text.
        if (kind.empty()) continue;
        for (const std::string& length : palumo::text::Split(kind, kLengthSeparator)) {
            const std::optional<unsigned long> parsed =
                palumo::text::WholeNumber<unsigned long>(length, 1, kLongestLine);
            // One bad length rejects the whole text.
            if (!parsed) return std::nullopt;
            kinds.back().push_back(*parsed);
        }
    }
    return kinds;
}
