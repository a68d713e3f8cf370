/*
 * Reads a driver's returned C string into a DriverText, bounding how far it is scanned, and quotes
 * byte strings so that every byte can be seen.
 */
#include "driver_text.h"

#include <cstdio>
#include <cstring>

#include "palumo/protocol.h"

const std::size_t kLongestDriverText =
    PALUMO_REPLY_LIMIT - std::strlen(PALUMO_REPLY_OK PALUMO_SEPARATOR);

DriverText ReadDriverText(const char* text) {
    DriverText answer;
    if (text == nullptr) {
        answer.null = true;
        return answer;
    }
    // Scanning kLongestDriverText + 1 bytes lets a text of exactly the limit still find its
    // terminator; a longer text keeps only its first kLongestDriverText bytes.
    const void* end = std::memchr(text, '\0', kLongestDriverText + 1);
    answer.tooLong = end == nullptr;
    answer.text = end == nullptr ? std::string(text, kLongestDriverText)
                                 : std::string(text, static_cast<const char*>(end));
    return answer;
}

std::string Shown(const std::string& bytes) {
    const char kFirstPrintable = ' ';
    const char kLastPrintable = '~';
    std::string shown = "\"";
    for (const char c : bytes) {
        if (c == '\\' || c == '"') {
            shown += '\\';
            shown += c;
        } else if (c >= kFirstPrintable && c <= kLastPrintable) {
            shown += c;
        } else {
            char escaped[sizeof "\\xFF"];
            // The cast to unsigned char makes a high byte such as 0xE9 come out as \xE9, not as a
            // sign-extended value.
            std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned char>(c));
            shown += escaped;
        }
    }
    return shown + "\"";
}
