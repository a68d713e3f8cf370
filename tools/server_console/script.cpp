/*
 * Turns script text into Steps. ParseScript reads lines, and ParseLine trims each one, skips
 * blanks and '#' comments, hands '!' lines to ParseDirective and everything else to ParseRequest.
 * Errors from every line are collected with their name:line prefix and thrown together once the
 * whole input has been read, so one run reports all the bad lines.
 */
#include "script.h"

#include <cctype>
#include <istream>
#include <utility>

#include "script_error.h"
#include "text/whole_number.h"
#include "text_escapes.h"

namespace {

// Includes '\r', so CRLF line endings are trimmed along with spaces.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string Trim(const std::string& text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && IsBlank(text[begin])) ++begin;
    while (end > begin && IsBlank(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

// The first "=>", "=^" or "=~" with blanks before it and blanks or the line's end after it.
std::size_t FindSeparator(const std::string& line) {
    // Starting at 1 guarantees a character before the arrow. In "ping => pong" the separator is
    // found at index 5; "a=>b" has no blank around the arrow, so the whole line is sent as the
    // request.
    for (std::size_t i = 1; i + 1 < line.size(); ++i) {
        const bool arrow =
            line[i] == '=' && (line[i + 1] == '>' || line[i + 1] == '^' || line[i + 1] == '~');
        if (arrow && IsBlank(line[i - 1]) && (i + 2 == line.size() || IsBlank(line[i + 2])))
            return i;
    }
    return std::string::npos;
}

Step ParseRequest(const std::string& line) {
    const std::size_t separator = FindSeparator(line);
    SendRequest request;
    // With no separator, substr(0, npos) keeps the whole line and the request has a default
    // Expectation.
    request.written = Trim(line.substr(0, separator));
    request.text = DecodeEscapes(request.written);
    if (separator == std::string::npos) return request;
    // The expected text starts after the two-character arrow and is trimmed, so "x =>" expects an
    // empty reply.
    const std::string expected = Trim(line.substr(separator + 2));
    switch (line[separator + 1]) {
        case '>':
            request.expectation = Expectation::Exact(DecodeEscapes(expected));
            break;
        case '^':
            request.expectation = Expectation::Prefix(DecodeEscapes(expected));
            break;
        default:
            // Regular expressions have escapes of their own: the pattern is taken as written.
            request.expectation = Expectation::Pattern(expected);
            break;
    }
    return request;
}

RequestChannel ParseChannel(const std::string& name) {
    for (const RequestChannel channel : {RequestChannel::Command, RequestChannel::Data}) {
        const bool isCommand = channel == RequestChannel::Command;
        // Accepts the short words and also the library's own names for the channels.
        if (name == (isCommand ? "command" : "data") || name == palumo::server::NameOf(channel))
            return channel;
    }
    throw ScriptError("!channel takes 'command' or 'data', not '" + name + "'");
}

Step ParseDirective(const std::string& line) {
    const std::size_t nameEnd = line.find_first_of(" \t");
    const std::string name = line.substr(0, nameEnd);
    // Everything after the first space or tab is the argument, trimmed; a directive with no
    // argument gets an empty one, which the number checks reject.
    const std::string argument = nameEnd == std::string::npos ? "" : Trim(line.substr(nameEnd));
    if (name == "!timeout") {
        // The same bounds apply to the command-line options; a value outside them, or not a whole
        // number, is refused.
        const auto ms = palumo::text::WholeNumber<unsigned long>(argument, 1, MaxReplyTimeoutMs);
        if (!ms) {
            throw ScriptError("!timeout takes milliseconds from 1 to " +
                              std::to_string(MaxReplyTimeoutMs));
        }
        return SetTimeout{std::chrono::milliseconds(*ms)};
    }
    if (name == "!channel") return SetChannel{ParseChannel(argument)};
    if (name == "!repeat") {
        const auto count = palumo::text::WholeNumber<unsigned long>(argument, 1, MaxRequestRepeat);
        if (!count) {
            throw ScriptError("!repeat takes a count from 1 to " +
                              std::to_string(MaxRequestRepeat));
        }
        return SetRepeat{*count};
    }
    throw ScriptError("unknown directive '" + name + "' (there are !timeout, !channel, !repeat)");
}

}  // namespace

std::optional<Step> ParseLine(const std::string& line) {
    const std::string trimmed = Trim(line);
    // Trimming comes first, so an indented '#' or '!' still counts.
    if (trimmed.empty() || trimmed[0] == '#') return std::nullopt;
    if (trimmed[0] == '!') return ParseDirective(trimmed);
    return ParseRequest(trimmed);
}

std::vector<Step> ParseScript(std::istream& in, const std::string& name) {
    std::vector<Step> steps;
    std::string errors;
    std::string line;
    // Every line is counted, blank and comment lines included, so the reported numbers match the
    // file.
    for (int number = 1; std::getline(in, line); ++number) {
        try {
            if (auto step = ParseLine(line)) steps.push_back(std::move(*step));
        } catch (const ScriptError& error) {
            if (!errors.empty()) errors += '\n';
            errors += name + ":" + std::to_string(number) + ": " + error.what();
        }
    }
    if (!errors.empty()) throw ScriptError(errors);
    return steps;
}
