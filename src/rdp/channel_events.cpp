// Channel data and write completions, as the client reports them on either open channel.
#include "rdp/channel_events.h"

#include <cstring>

#include "log/log.h"
#include "rdp/virtual_channel_rdp.h"

std::string ChannelDataToText(const void* data, UINT32 length) {
    std::string text(static_cast<std::size_t>(length) + 2, '\0');
    if (length > 0 && data != nullptr) std::memcpy(&text[0], data, length);
    return text;
}

namespace {

void HandleOpenEvent(DWORD openHandle, UINT event, LPVOID data, UINT32 dataLength,
                     UINT32 dataFlags) {
    switch (event) {
        case CHANNEL_EVENT_DATA_RECEIVED:
            Log("-Event \"Data received\": \"" + ChannelDataToText(data, dataLength) + "\"");
            thePlugin.OnVirtualChannelChunk(openHandle, static_cast<const char*>(data), dataLength,
                                            dataFlags);
            break;
        case CHANNEL_EVENT_WRITE_COMPLETE:
            Log("-Event \"Write complete\"");
            thePlugin.OnWriteFinished(data);
            break;
        case CHANNEL_EVENT_WRITE_CANCELLED:
            Log("-Event \"Write cancelled\"");
            thePlugin.OnWriteFinished(data);
            break;
        default:
            break;
    }
}

}  // namespace

void VCAPITYPE VirtualChannelOpenEvent(DWORD openHandle, UINT event, LPVOID data, UINT32 dataLength,
                                       UINT32, UINT32 dataFlags) {
    Log("VirtualChannelOpenEvent");
    if (data == nullptr) dataLength = 0;
    try {
        HandleOpenEvent(openHandle, event, data, dataLength, dataFlags);
    } catch (...) {
        // The request is dropped: no exception may reach the client's thread.
    }
}

void VirtualChannelRDP::OnVirtualChannelChunk(DWORD openHandle, const char* data, UINT32 length,
                                              UINT32 flags) {
    // Each channel's chunks come in order, but a server may interleave its two channels.
    MessageAssembler& assembler = assemblers_[openHandle];
    switch (assembler.Add(data, length, flags)) {
        case MessageAssembler::Outcome::Incomplete:
            break;
        case MessageAssembler::Outcome::Complete:
            OnVirtualChannelDataReceived(assembler.Message() + std::string(2, '\0'));
            break;
        case MessageAssembler::Outcome::TooLong:
            Log("! Request too long (" + std::to_string(assembler.DiscardedLength()) +
                " bytes), discarded");
            SendResponse("ERROR|Request too long");
            break;
    }
}

void VirtualChannelRDP::OnVirtualChannelDataReceived(const std::string& request) {
    Log("OnVirtualChannelDataReceived");
    Log("--> " + request);
    SendResponse(ProcessRequest(request));
}
