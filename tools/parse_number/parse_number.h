// Whole decimal numbers as the command line and scripts write them.
#pragma once

#include <optional>
#include <string>

// The value of text when it is all digits and within [min, max]; nothing otherwise.
std::optional<unsigned long> ParseNumber(const std::string& text, unsigned long min,
                                         unsigned long max);
