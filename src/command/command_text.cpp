/*
 * Splits a command text into its name and parameters, and writes a Result back as a reply text.
 */
#include "command/command_text.h"

#include "log/log.h"
#include "palumo/protocol.h"

namespace palumo::plugin {

namespace {
const char kSeparator = PALUMO_SEPARATOR[0];
// No command reads more than two; room for them at once spares the vector growing step by step.
const std::size_t kUsualParameterCount = 2;
}  // namespace

std::string ParseCommandName(const std::string& text) {
    // With no separator, find gives npos and substr then takes the whole text.
    return text.substr(0, text.find(kSeparator));
}

std::vector<std::string> ParseParameters(const std::string& text) {
    LogJoined({"Parameters of ", text});
    std::vector<std::string> parameters;
    // Each parameter is the run between one separator and the next: "Set|a|b|" gives "a" and "b",
    // "Set|a|b" gives only "a", and "Set||" gives one empty parameter.
    std::string::size_type open = text.find(kSeparator);
    while (open != std::string::npos) {
        const std::string::size_type close = text.find(kSeparator, open + 1);
        if (close == std::string::npos) break;
        if (parameters.empty()) parameters.reserve(kUsualParameterCount);
        parameters.push_back(text.substr(open + 1, close - open - 1));
        open = close;
    }
    return parameters;
}

std::string FormatReply(const Result& result) {
    std::string reply = result.success ? PALUMO_REPLY_OK : PALUMO_REPLY_ERROR;
    // An empty value gives the bare "OK" or "ERROR", never a trailing separator.
    if (result.value.empty()) return reply;
    reply.reserve(reply.size() + 1 + result.value.size());
    return reply.append(1, kSeparator).append(result.value);
}

}  // namespace palumo::plugin
