/*
 * Builds request texts for the plug-in and reads its replies back into typed values. A request is
 * the name and each parameter, each followed by the separator; texts that may hold "|" go through
 * EscapedParameter first. A reply goes through ReplyValue, which strips the OK prefix or turns an
 * ERROR into a CommandError. Its value then goes to one of the typed readers, or to UnescapedValue
 * and SplitEscaped for escaped lists, and any malformed text ends in a ProtocolError.
 */
#include "reply_values.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <stdexcept>
#include <system_error>

#include "palumo/protocol.h"
#include "palumo/server/client.h"
#include "text/bar_escape.h"
#include "text/split.h"
#include "text/whole_number.h"

namespace palumo::server {

namespace {

// Requests are built with this single character, while ReplyValue matches PALUMO_SEPARATOR as a
// whole string.
const char kSeparator = PALUMO_SEPARATOR[0];

bool StartsWith(const std::string& text, const std::string& start) {
    // The compare takes at most what the text holds, so a start longer than the text gives false
    // instead of throwing.
    return text.compare(0, start.size(), start) == 0;
}

ProtocolError NotA(const std::string& value, const char* kind) {
    return ProtocolError("\"" + value + "\" is no " + kind);
}

}  // namespace

std::string RequestText(const std::string& name, const std::vector<std::string>& parameters) {
    std::string request = name + kSeparator;
    for (const std::string& parameter : parameters) {
        // The separator and the zero byte are searched for as one set; an empty parameter passes,
        // so RequestText("A", {""}) gives "A||".
        if (parameter.find_first_of(std::string(1, kSeparator) + '\0') != std::string::npos) {
            throw std::invalid_argument("a parameter of " + name + " holds \"|\" or a zero byte");
        }
        // Every parameter is followed by its own separator: RequestText("Set", {"a", "b"}) gives
        // "Set|a|b|".
        request += parameter + kSeparator;
    }
    return request;
}

std::string EscapedParameter(const std::string& text) {
    // The check runs before EscapeBar, because after escaping an "&vert;" already present could
    // not be told from an escaped "|".
    if (text.find(PALUMO_ESCAPED_SEPARATOR) != std::string::npos) {
        throw std::invalid_argument("\"" + text +
                                    "\" holds \"" PALUMO_ESCAPED_SEPARATOR
                                    "\", which the plug-in would read as \"|\"");
    }
    return palumo::text::EscapeBar(text);
}

std::string UnescapedValue(const std::string& text) { return palumo::text::UnescapeBar(text); }

bool IsCommandText(const std::string& request) {
    const std::string::size_type end = request.find(kSeparator);
    // The name must be non-empty and alphanumeric up to the first separator: "Get|x" passes, while
    // "|x", "Get x|" and a text without any separator do not.
    return end != std::string::npos && end > 0 &&
           std::all_of(request.begin(),
                       request.begin() + static_cast<std::string::difference_type>(end),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

std::string ReplyValue(const std::string& reply) {
    // A zero byte would end the value early for every caller that reads it as a C string.
    if (reply.find('\0') != std::string::npos) {
        throw ProtocolError("a reply holds a zero byte");
    }
    const std::string ok = PALUMO_REPLY_OK PALUMO_SEPARATOR;
    const std::string error = PALUMO_REPLY_ERROR PALUMO_SEPARATOR;
    // The bare forms are checked on their own because neither starts with its prefix plus
    // separator; "OK|true" gives "true" and "OK|" gives "".
    if (reply == PALUMO_REPLY_OK) return "";
    if (StartsWith(reply, ok)) return reply.substr(ok.size());
    if (reply == PALUMO_REPLY_ERROR) throw CommandError("");
    if (StartsWith(reply, error)) throw CommandError(reply.substr(error.size()));
    // Anything else, such as "ok|x" or "OKAY", is a ProtocolError.
    throw ProtocolError("\"" + reply + "\" is no reply");
}

const char kGreetingRequest[] = PALUMO_GREETING PALUMO_SEPARATOR;

void CheckGreeting(const std::string& value) {
    if (value != PALUMO_GREETING) throw ProtocolError("the greeting was not returned");
}

bool FlagValue(const std::string& value) {
    if (value == "true") return true;
    if (value == "false") return false;
    throw ProtocolError("\"" + value + "\" is neither true nor false");
}

int WholeValue(const std::string& value) {
    if (const std::optional<int> number = palumo::text::WholeNumber<int>(value)) return *number;
    throw NotA(value, "whole number");
}

float FloatValue(const std::string& value) {
    float number{};
    const char* const end = value.data() + value.size();
    const std::from_chars_result result = std::from_chars(value.data(), end, number);
    // from_chars may stop early, so ptr must reach the end and "1.5x" is rejected; an out-of-range
    // number fails through ec, and an empty text is rejected explicitly.
    if (value.empty() || result.ec != std::errc() || result.ptr != end) throw NotA(value, "number");
    return number;
}

std::vector<float> SpectrumValue(const std::string& value) {
    std::vector<float> spectrum;
    for (const std::string& part : palumo::text::Split(value, PALUMO_SPECTRUM_SEPARATOR)) {
        // One bad part throws for the whole spectrum, so no partial vector is ever returned.
        spectrum.push_back(FloatValue(part));
    }
    return spectrum;
}

std::vector<std::string> SplitEscaped(const std::string& text) {
    return palumo::text::Split(text, PALUMO_ESCAPED_SEPARATOR);
}

}  // namespace palumo::server
