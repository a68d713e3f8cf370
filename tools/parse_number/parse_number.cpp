#include "parse_number.h"

std::optional<unsigned long> ParseNumber(const std::string& text, unsigned long min,
                                         unsigned long max) {
    // More digits than this could overflow before the range check.
    if (text.empty() || text.size() > 9 ||
        text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    const unsigned long value = std::stoul(text);
    if (value < min || value > max) return std::nullopt;
    return value;
}
