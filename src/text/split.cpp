/*
 * Splits a text at every occurrence of a separator into the parts between them, keeping empty
 * parts.
 */
#include "text/split.h"

namespace palumo::text {

std::vector<std::string> Split(std::string_view text, std::string_view separator) {
    std::vector<std::string> parts;
    std::string_view::size_type position = 0;
    for (std::string_view::size_type hit = text.find(separator); hit != std::string_view::npos;
         hit = text.find(separator, position)) {
        parts.emplace_back(text.substr(position, hit - position));
        // Resuming past the whole separator makes "a||b" with "|" give "a", "", "b".
        position = hit + separator.size();
    }
    // The tail after the last separator is always added, so "a|" ends with an empty part.
    parts.emplace_back(text.substr(position));
    return parts;
}

}  // namespace palumo::text
