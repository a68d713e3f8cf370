// Joins the chunks of one channel message: a client splits every message longer than one chunk
// (1600 bytes) into pieces flagged FIRST ... LAST.
#pragma once

#include <cstdint>
#include <string>

#include "palumo/protocol.h"

namespace palumo::plugin {

class MessageAssembler {
public:
    enum class Outcome {
        Incomplete,  // more chunks are to come
        Complete,    // Message() holds the whole message
        TooLong,     // the message grew past the limit and was discarded
    };

    static constexpr std::size_t kMaxMessageLength = PALUMO_REQUEST_LIMIT;

    // A chunk flagged first drops any unfinished message; one flagged last ends the message.
    Outcome Add(const char* data, std::uint32_t length, std::uint32_t flags);
    // The message that the last chunk completed; valid until the next Add.
    const std::string& Message() const { return message_; }
    // The length the discarded message had reached.
    std::size_t DiscardedLength() const { return discardedLength_; }
    // Forgets an unfinished message.
    void Reset();

private:
    std::string message_;
    std::size_t discardedLength_ = 0;
    bool overflowed_ = false;
    bool ended_ = false;
};

}  // namespace palumo::plugin
