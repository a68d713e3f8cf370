// Whole numbers as requests, replies, command lines and scripts write them.
#pragma once

#include <limits>
#include <optional>
#include <string_view>

namespace palumo::text {

// The number when the whole text is one decimal whole number from min to max: digits, after a "-"
// for a signed Whole; no "+", no spaces, nothing else. Nothing otherwise, also for a number too
// large for Whole. Made for int and unsigned long.
template <typename Whole>
std::optional<Whole> WholeNumber(std::string_view text,
                                 Whole min = std::numeric_limits<Whole>::min(),
                                 Whole max = std::numeric_limits<Whole>::max());

}  // namespace palumo::text
