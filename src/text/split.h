// Lists written as texts with a separator between their parts.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace palumo::text {

// The parts between the separators, in order, empty ones included: a text with n separators has
// n + 1 parts, and the empty text one empty part. The separator must not be empty.
std::vector<std::string> Split(std::string_view text, std::string_view separator);

}  // namespace palumo::text
