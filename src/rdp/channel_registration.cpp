// A connection's registration of both channels, and the init events that report its life.
#include <cstring>

#include "log/log.h"
#include "palumo/protocol.h"
#include "platform/platform.h"
#include "rdp/channel_connection.h"
#include "rdp/channel_events.h"

namespace palumo::plugin {

// Each name, with its terminating zero, must fit in CHANNEL_DEF's name field, because
// ChannelDefinition copies it without checking its length.
const char CommandChannelName[] = PALUMO_REQUEST_CHANNEL;
const char DataChannelName[] = PALUMO_REPLY_CHANNEL;

namespace {

const ULONG kChannelOptions =
    CHANNEL_OPTION_ENCRYPT_RDP | CHANNEL_OPTION_PRI_MED | CHANNEL_OPTION_COMPRESS_RDP;

CHANNEL_DEF ChannelDefinition(const char* name) {
    // Value-initialised, so the name's trailing bytes and every field except options start as
    // zero.
    CHANNEL_DEF definition{};
    std::memcpy(definition.name, name, std::strlen(name) + 1);
    definition.options = kChannelOptions;
    return definition;
}

}  // namespace

ChannelConnection::ChannelConnection(std::unique_ptr<ChannelClient> client, WriteBuffers& writes)
    : client_(std::move(client)), writes_(writes) {}

bool ChannelConnection::InitVirtualChannels() {
    Log("InitVirtualChannels");
    Log(std::string("Command channel: ") + CommandChannelName);
    Log(std::string("Data channel: ") + DataChannelName);
    // Both channels are registered in one Init call, the command channel first and the data
    // channel second.
    CHANNEL_DEF channels[] = {ChannelDefinition(CommandChannelName),
                              ChannelDefinition(DataChannelName)};
    const UINT result = client_->Init(channels, static_cast<INT>(std::size(channels)));
    if (result == CHANNEL_RC_OK) {
        LogBare("Virtual channel init successful");
        return true;
    }
    // A refusal is logged and shown to the user; the caller then drops the connection, so later
    // events for it go no further than the log.
    LogBare("Virtual channel init failed (" + std::to_string(result) + ")");
    platform::ShowMessage("RDP Virtual channel Init Failed", "Ombrelin");
    return false;
}

void ChannelConnection::OnInitEvent(UINT event, LPVOID data, UINT dataLength) {
    switch (event) {
        case CHANNEL_EVENT_INITIALIZED:
            Log("-Channel initialized");
            break;
        case CHANNEL_EVENT_CONNECTED:
            // ChannelDataToText appends two zero bytes, so the logged line ends with them.
            Log("-Channel connected - " + ChannelDataToText(data, dataLength));
            OnVirtualChannelClientConnected();
            break;
        case CHANNEL_EVENT_V1_CONNECTED:
            // This event opens no channel.
            Log("-Channel V1 connected (old server)");
            break;
        case CHANNEL_EVENT_DISCONNECTED:
            Log("-Channel disconnected");
            OnVirtualChannelClientDisconnected();
            break;
        case CHANNEL_EVENT_TERMINATED:
            Log("-Channel terminated");
            OnVirtualChannelTerminated();
            break;
        default:
            Log("!!! Unknown event !!!");
            break;
    }
}

void ChannelConnection::OnVirtualChannelClientConnected() {
    Log("OnVirtualChannelClientConnected");
    // The channels are opened in this order on each connection event. A refused open leaves its
    // handle as it was, so replies then go to whatever dataOpenHandle_ already held.
    OpenChannel(CommandChannelName, &commandOpenHandle_);
    OpenChannel(DataChannelName, &dataOpenHandle_);
}

void ChannelConnection::OpenChannel(const char* name, DWORD* openHandle) {
    const UINT result = client_->Open(openHandle, name);
    if (result == CHANNEL_RC_OK) return;
    // After a reconnection a client may keep the channel it never saw closed, and its handle.
    if (result == CHANNEL_RC_ALREADY_OPEN) {
        Log(std::string("-Channel ") + name + " already open");
        return;
    }
    Log(std::string("! Opening channel ") + name + " failed (" + std::to_string(result) + ")");
}

// Drops half-built messages on every channel, so a chunk after reconnecting cannot be joined to
// bytes from before; the write buffers stay.
void ChannelConnection::OnVirtualChannelClientDisconnected() { assemblers_.clear(); }

// The buffers of unfinished writes stay: the client may still report those writes.
void ChannelConnection::OnVirtualChannelTerminated() { assemblers_.clear(); }

}  // namespace palumo::plugin
