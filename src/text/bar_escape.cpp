/*
 * Escapes and unescapes the protocol separator by plain substring replacement, one direction each.
 */
#include "text/bar_escape.h"

#include "palumo/protocol.h"

namespace palumo::text {

namespace {

// Scans left to right and resumes after each hit, so replaced text is never rescanned and hits
// never overlap. For example, pattern "aa" with replacement "b" turns "aaa" into "ba".
std::string ReplaceAll(const std::string& subject, const std::string& pattern,
                       const std::string& replacement) {
    std::string result;
    std::string::size_type position = 0;
    for (std::string::size_type hit = subject.find(pattern); hit != std::string::npos;
         hit = subject.find(pattern, position)) {
        result.append(subject, position, hit - position).append(replacement);
        position = hit + pattern.size();
    }
    return result.append(subject, position, std::string::npos);
}

}  // namespace

std::string EscapeBar(const std::string& text) {
    return ReplaceAll(text, PALUMO_SEPARATOR, PALUMO_ESCAPED_SEPARATOR);
}

std::string UnescapeBar(const std::string& text) {
    return ReplaceAll(text, PALUMO_ESCAPED_SEPARATOR, PALUMO_SEPARATOR);
}

}  // namespace palumo::text
