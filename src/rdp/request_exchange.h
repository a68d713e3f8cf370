// One request and its reply as every channel of the plug-in carries them, static or dynamic: the
// same log lines, the same limits and the same answers to what breaks them.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace palumo::plugin {

// Hands the bytes of one reply to the client; gives why it could not, or nothing.
using ReplyWriter = std::function<std::optional<std::string>(const std::string& reply)>;

// Logs the reply and writes it; one over the reply limit is replaced by the too-long answer.
void SendReply(const std::string& reply, const ReplyWriter& write);
// Logs a whole request, runs it on the plug-in's instrument and sends its reply.
void AnswerRequest(const std::string& request, const ReplyWriter& write);
// A request that grew past the request limit was discarded: logs it and tells the server.
void AnswerTooLongRequest(std::size_t discardedLength, const ReplyWriter& write);

}  // namespace palumo::plugin
