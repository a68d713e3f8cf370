// One connection's side of the two channels: the events the client reports for it, the requests
// that arrive on its channels and the replies written back. Each connection has its own; all of
// them run their requests on the one Instrument of the plug-in object. Its members live in:
//   channel_registration.cpp  registration and the init events (connection, disconnection, end)
//   channel_events.cpp        the open events: channel data, requests, finished writes
//   response_writer.cpp       writing replies, whose buffers the process-wide WriteBuffers hold
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "rdp/channel_client.h"
#include "rdp/message_assembler.h"
#include "rdp/request_exchange.h"
#include "rdp/write_buffers.h"

namespace palumo::plugin {

extern const char CommandChannelName[];
extern const char DataChannelName[];

class ChannelConnection {
public:
    // The buffers of its writes are kept in writes, which outlives the connection.
    ChannelConnection(std::unique_ptr<ChannelClient> client, WriteBuffers& writes);
    ChannelConnection(const ChannelConnection&) = delete;
    ChannelConnection& operator=(const ChannelConnection&) = delete;

    // Registers both channels with the client; false when it refused.
    bool InitVirtualChannels();
    void OnInitEvent(UINT event, LPVOID data, UINT dataLength);
    void OnOpenEvent(DWORD openHandle, UINT event, LPVOID data, UINT32 dataLength,
                     UINT32 dataFlags);

private:
    void OnVirtualChannelClientConnected();
    void OpenChannel(const char* name, DWORD* openHandle);
    void OnVirtualChannelClientDisconnected();
    void OnVirtualChannelTerminated();

    // One chunk of channel data; a whole message is run as one request.
    void OnVirtualChannelChunk(DWORD openHandle, const char* data, UINT32 length, UINT32 flags);
    void OnVirtualChannelDataReceived(const std::string& request);

    // Writes the bytes of one reply on the data channel; why the client refused, or nothing.
    std::optional<std::string> WriteReply(const std::string& reply);
    // Where this connection's replies go.
    ReplyWriter Replies();

    std::unique_ptr<ChannelClient> client_;
    WriteBuffers& writes_;
    // Replies go out on the data channel only; the command channel's handle is the client's to
    // fill and is never read.
    DWORD commandOpenHandle_ = 0;
    DWORD dataOpenHandle_ = 0;

    // The unfinished message of each open channel, by its open handle.
    std::map<DWORD, MessageAssembler> assemblers_;
};

}  // namespace palumo::plugin
