#include "floor_requests.h"

#include <algorithm>
#include <stdexcept>

#include "log_floor.h"

namespace {

const char kFloorFileName[] = "palumo-bench-floor.log";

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
