#include "rdp/message_assembler.h"

#include "channel_api.h"

namespace palumo::plugin {

MessageAssembler::Outcome MessageAssembler::Add(const char* data, std::uint32_t length,
                                                std::uint32_t flags) {
    if ((flags & CHANNEL_FLAG_FIRST) || ended_) Reset();
    if (!overflowed_ && message_.size() + length > kMaxMessageLength) {
        overflowed_ = true;
        discardedLength_ = message_.size();
        message_.clear();
    }
    if (overflowed_) {
        // Count the rest without keeping it, so that it does not start a message of its own.
        discardedLength_ += length;
    } else {
        message_.append(data, length);
    }
    if (!(flags & CHANNEL_FLAG_LAST)) return Outcome::Incomplete;
    ended_ = true;
    return overflowed_ ? Outcome::TooLong : Outcome::Complete;
}

void MessageAssembler::Reset() {
    message_.clear();
    discardedLength_ = 0;
    overflowed_ = false;
    ended_ = false;
}

}  // namespace palumo::plugin
