// The one process-wide plug-in object: it lives from library load to unload, holds what the
// Remote Desktop client handed over, and owns the Instrument that every request, from the channel
// or from SimulationExecute, is run with.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "channel_api.h"
#include "command/instrument.h"
#include "rdp/message_assembler.h"

extern const char CommandChannelName[];
extern const char DataChannelName[];

class VirtualChannelRDP {
public:
    VirtualChannelRDP();
    ~VirtualChannelRDP();
    VirtualChannelRDP(const VirtualChannelRDP&) = delete;
    VirtualChannelRDP& operator=(const VirtualChannelRDP&) = delete;

    // Registers both channels with the client; false when it refused.
    bool InitVirtualChannels();
    void OnVirtualChannelClientConnected();
    void OnVirtualChannelClientDisconnected();

    // One chunk of channel data; a whole message is run as one request.
    void OnVirtualChannelChunk(DWORD openHandle, const char* data, UINT32 length, UINT32 flags);
    void OnVirtualChannelDataReceived(const std::string& request);

    // Runs one command text and returns the reply text. Requests from any thread run one at a
    // time: they share one Instrument and its driver.
    std::string ProcessRequest(const std::string& text);

    // Writes a reply on the data channel.
    void SendResponse(const std::string& reply);
    // The client is done with a write: its buffer can go.
    void OnWriteFinished(void* userData);

    PVIRTUALCHANNELINIT pVirtualChannelInit = nullptr;
    PVIRTUALCHANNELOPEN pVirtualChannelOpen = nullptr;
    PVIRTUALCHANNELCLOSE pVirtualChannelClose = nullptr;
    PVIRTUALCHANNELWRITE pVirtualChannelWrite = nullptr;
    LPVOID initHandle = nullptr;
    DWORD commandOpenHandle = 0;
    DWORD dataOpenHandle = 0;

private:
    std::mutex requestMutex_;
    std::unique_ptr<Instrument> instrument;

    // The unfinished message of each open channel, by its open handle.
    std::map<DWORD, MessageAssembler> assemblers_;

    // Each accepted write's bytes, kept until the client reports the write finished; the key is
    // the write's user data.
    std::mutex writesMutex_;
    std::map<void*, std::unique_ptr<std::string>> pendingWrites_;
};

extern VirtualChannelRDP thePlugin;
