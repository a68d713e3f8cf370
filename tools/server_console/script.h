// The console's script format, one step a line (tools/server_console/README.md has the details):
//   REQUEST               send REQUEST on the command channel and print the reply
//   REQUEST => REPLY      ... and the reply must be exactly REPLY
//   REQUEST =^ TEXT       ... and the reply must start with TEXT
//   REQUEST =~ PATTERN    ... and the whole reply must match the regular expression PATTERN
//   !timeout MS | !channel command|data | !repeat N     settings for the requests that follow
//   # a comment; blank lines are skipped
#pragma once

#include <chrono>
#include <iosfwd>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "expectation.h"
#include "palumo/server/wts_channel.h"

// Limits shared by the directives and the command-line options that set the same things.
constexpr unsigned long MaxReplyTimeoutMs = 3600000;
constexpr unsigned long MaxRequestRepeat = 1000000;

struct SendRequest {
    std::string text;     // the bytes to send, escapes decoded
    std::string written;  // as the script wrote it, for what the console prints
    Expectation expectation;
};

struct SetTimeout {
    std::chrono::milliseconds timeout;
};

using palumo::server::RequestChannel;

struct SetChannel {
    RequestChannel channel;
};

struct SetRepeat {
    unsigned long count;
};

using Step = std::variant<SendRequest, SetTimeout, SetChannel, SetRepeat>;

// Nothing for a blank line or a comment. Throws ScriptError.
std::optional<Step> ParseLine(const std::string& line);

// Every error of the script in one ScriptError, each as "NAME:LINE: message".
std::vector<Step> ParseScript(std::istream& in, const std::string& name);
