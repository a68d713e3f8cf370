#include "reply_values.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <stdexcept>
#include <system_error>

#include "command/bar_escape.h"
#include "palumo/server/client.h"

namespace palumo::server {

namespace {

const char kSeparator = '|';
const char kEscapedSeparator[] = "&vert;";
const char kSpectrumSeparator = ';';
const char kOk[] = "OK";
const char kError[] = "ERROR";

bool StartsWith(const std::string& text, const std::string& start) {
    return text.compare(0, start.size(), start) == 0;
}

std::vector<std::string> Split(const std::string& text, const std::string& separator) {
    std::vector<std::string> parts;
    std::string::size_type position = 0;
    for (std::string::size_type hit = text.find(separator); hit != std::string::npos;
         hit = text.find(separator, position)) {
        parts.push_back(text.substr(position, hit - position));
        position = hit + separator.size();
    }
    parts.push_back(text.substr(position));
    return parts;
}

template <typename Number>
Number Parsed(const std::string& value, const char* kind) {
    Number number{};
    const char* const end = value.data() + value.size();
    const std::from_chars_result result = std::from_chars(value.data(), end, number);
    if (value.empty() || result.ec != std::errc() || result.ptr != end) {
        throw ProtocolError("\"" + value + "\" is no " + kind);
    }
    return number;
}

}  // namespace

std::string RequestText(const std::string& name, const std::vector<std::string>& parameters) {
    std::string request = name + kSeparator;
    for (const std::string& parameter : parameters) {
        if (parameter.find_first_of(std::string(1, kSeparator) + '\0') != std::string::npos) {
            throw std::invalid_argument("a parameter of " + name + " holds \"|\" or a zero byte");
        }
        request += parameter + kSeparator;
    }
    return request;
}

std::string EscapedParameter(const std::string& text) {
    if (text.find(kEscapedSeparator) != std::string::npos) {
        throw std::invalid_argument("\"" + text + "\" holds \"" + kEscapedSeparator +
                                    "\", which the plug-in would read as \"|\"");
    }
    return EscapeBar(text);
}

std::string UnescapedValue(const std::string& text) { return UnescapeBar(text); }

bool IsCommandText(const std::string& request) {
    const std::string::size_type end = request.find(kSeparator);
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
    const std::string ok = std::string(kOk) + kSeparator;
    const std::string error = std::string(kError) + kSeparator;
    if (reply == kOk) return "";
    if (StartsWith(reply, ok)) return reply.substr(ok.size());
    if (reply == kError) throw CommandError("");
    if (StartsWith(reply, error)) throw CommandError(reply.substr(error.size()));
    throw ProtocolError("\"" + reply + "\" is no reply");
}

const char kGreetingRequest[] = "Hello|";

void CheckGreeting(const std::string& value) {
    if (value != "Hello") throw ProtocolError("the greeting was not returned");
}

bool FlagValue(const std::string& value) {
    if (value == "true") return true;
    if (value == "false") return false;
    throw ProtocolError("\"" + value + "\" is neither true nor false");
}

int WholeValue(const std::string& value) { return Parsed<int>(value, "whole number"); }

float FloatValue(const std::string& value) { return Parsed<float>(value, "number"); }

std::vector<float> SpectrumValue(const std::string& value) {
    std::vector<float> spectrum;
    for (const std::string& part : Split(value, std::string(1, kSpectrumSeparator))) {
        spectrum.push_back(FloatValue(part));
    }
    return spectrum;
}

std::vector<std::string> SplitEscaped(const std::string& text) {
    return Split(text, kEscapedSeparator);
}

}  // namespace palumo::server
