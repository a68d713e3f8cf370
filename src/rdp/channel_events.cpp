// Channel data and write completions, as the client reports them on either open channel.
#include "rdp/channel_events.h"

#include <cstring>

#include "log/log.h"
#include "rdp/channel_connection.h"
#include "rdp/request_exchange.h"

namespace palumo::plugin {

std::string ChannelDataToText(const void* data, UINT32 length) {
    std::string text(static_cast<std::size_t>(length) + 2, '\0');
    if (length > 0 && data != nullptr) std::memcpy(&text[0], data, length);
    return text;
}

// A request of one chunk shows in full. The chunks of a longer one show only by their length: the
// request line that follows them holds the request, and a long request would otherwise put all of
// its bytes into the log twice.
std::string DataReceivedLine(const void* data, UINT32 length, UINT32 flags) {
    const std::string event = "-Event \"Data received\": ";
    if ((flags & kWholeMessage) == kWholeMessage)
        return event + "\"" + ChannelDataToText(data, length) + "\"";
    return event + std::to_string(length) + " bytes of a longer request";
}

void ChannelConnection::OnOpenEvent(DWORD openHandle, UINT event, LPVOID data, UINT32 dataLength,
                                    UINT32 dataFlags) {
    switch (event) {
        case CHANNEL_EVENT_DATA_RECEIVED:
            Log(DataReceivedLine(data, dataLength, dataFlags));
            OnVirtualChannelChunk(openHandle, static_cast<const char*>(data), dataLength,
                                  dataFlags);
            break;
        case CHANNEL_EVENT_WRITE_COMPLETE:
            Log("-Event \"Write complete\"");
            writes_.Release(data);
            break;
        case CHANNEL_EVENT_WRITE_CANCELLED:
            Log("-Event \"Write cancelled\"");
            writes_.Release(data);
            break;
        default:
            break;
    }
}

void ChannelConnection::OnVirtualChannelChunk(DWORD openHandle, const char* data, UINT32 length,
                                              UINT32 flags) {
    // Each channel's chunks come in order, but a server may interleave its two channels.
    MessageAssembler& assembler = assemblers_[openHandle];
    switch (assembler.Add(data, length, flags)) {
        case MessageAssembler::Outcome::Incomplete:
            break;
        case MessageAssembler::Outcome::Complete:
            OnVirtualChannelDataReceived(ChannelDataToText(
                assembler.Message().data(), static_cast<UINT32>(assembler.Message().size())));
            break;
        case MessageAssembler::Outcome::TooLong:
            AnswerTooLongRequest(assembler.DiscardedLength(), Replies());
            break;
    }
}

void ChannelConnection::OnVirtualChannelDataReceived(const std::string& request) {
    AnswerRequest(request, Replies());
}

}  // namespace palumo::plugin
