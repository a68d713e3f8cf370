#include "rdp/dynamic_channel.h"

#include "log/log.h"
#include "palumo/protocol.h"
#include "rdp/channel_events.h"
#include "rdp/message_assembler.h"

namespace palumo::plugin {

const char kDynamicChannelName[] = PALUMO_DYNAMIC_CHANNEL;
const char kDynamicPluginName[] = "PalumoClientDriver";

void LogDynamicChannelListener() {
    Log("InitDynamicChannel");
    Log(std::string("Dynamic channel: ") + kDynamicChannelName);
}

void OnDynamicChannelMessage(const void* data, std::size_t length, const ReplyWriter& write) {
    // A message of one static chunk's length shows in full, as one of one chunk does there; a
    // longer one only by its length, its request line holding its bytes.
    const bool shownWhole = length <= PALUMO_REPLY_LIMIT;
    Log(DataReceivedLine(data, static_cast<UINT32>(length), shownWhole ? kWholeMessage : 0));
    if (length > MessageAssembler::kMaxMessageLength) {
        AnswerTooLongRequest(length, write);
        return;
    }
    AnswerRequest(ChannelDataToText(data, static_cast<UINT32>(length)), write);
}

}  // namespace palumo::plugin
