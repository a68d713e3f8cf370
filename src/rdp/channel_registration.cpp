// The client's side of the plug-in's life: the entry point it calls after loading the library,
// the registration of both channels, and the init events that report the connection.
#include <cstring>

#include "log/log.h"
#include "platform/platform.h"
#include "rdp/channel_events.h"
#include "rdp/virtual_channel_rdp.h"

namespace {

const ULONG kChannelOptions =
    CHANNEL_OPTION_ENCRYPT_RDP | CHANNEL_OPTION_PRI_MED | CHANNEL_OPTION_COMPRESS_RDP;

CHANNEL_DEF ChannelDefinition(const char* name) {
    CHANNEL_DEF definition{};
    std::memcpy(definition.name, name, std::strlen(name) + 1);
    definition.options = kChannelOptions;
    return definition;
}

void HandleInitEvent(UINT event, LPVOID data, UINT dataLength) {
    switch (event) {
        case CHANNEL_EVENT_INITIALIZED:
            Log("-Channel initialized");
            break;
        case CHANNEL_EVENT_CONNECTED:
            Log("-Channel connected - " + ChannelDataToText(data, dataLength));
            thePlugin.OnVirtualChannelClientConnected();
            break;
        case CHANNEL_EVENT_V1_CONNECTED:
            Log("-Channel V1 connected (old server)");
            break;
        case CHANNEL_EVENT_DISCONNECTED:
            Log("-Channel disconnected");
            thePlugin.OnVirtualChannelClientDisconnected();
            break;
        case CHANNEL_EVENT_TERMINATED:
            Log("-Channel terminated");
            break;
        default:
            Log("!!! Unknown event !!!");
            break;
    }
}

void VCAPITYPE VirtualChannelInitEvent(LPVOID, UINT event, LPVOID data, UINT dataLength) {
    Log("VirtualChannelInitEvent");
    try {
        HandleInitEvent(event, data, dataLength);
    } catch (...) {
        // Only lack of memory can end up here; the client's thread must not see it.
    }
}

}  // namespace

extern "C" PALUMO_EXPORT BOOL VCAPITYPE VirtualChannelEntry(PCHANNEL_ENTRY_POINTS entryPoints) {
    Log("VirtualChannelEntry");
    Log("Init");
    if (entryPoints == nullptr || entryPoints->pVirtualChannelInit == nullptr) return FALSE;
    thePlugin.pVirtualChannelInit = entryPoints->pVirtualChannelInit;
    thePlugin.pVirtualChannelOpen = entryPoints->pVirtualChannelOpen;
    thePlugin.pVirtualChannelClose = entryPoints->pVirtualChannelClose;
    thePlugin.pVirtualChannelWrite = entryPoints->pVirtualChannelWrite;
    return thePlugin.InitVirtualChannels() ? TRUE : FALSE;
}

bool VirtualChannelRDP::InitVirtualChannels() {
    Log("InitVirtualChannels");
    Log(std::string("Command channel: ") + CommandChannelName);
    Log(std::string("Data channel: ") + DataChannelName);
    CHANNEL_DEF channels[] = {ChannelDefinition(CommandChannelName),
                              ChannelDefinition(DataChannelName)};
    const UINT result = pVirtualChannelInit(
        &initHandle, channels, 2, VIRTUAL_CHANNEL_VERSION_WIN2000, &VirtualChannelInitEvent);
    if (result == CHANNEL_RC_OK) {
        LogBare("Virtual channel init successful");
        return true;
    }
    LogBare("Virtual channel init failed (" + std::to_string(result) + ")");
    platform::ShowMessage("RDP Virtual channel Init Failed", "Ombrelin");
    return false;
}

void VirtualChannelRDP::OnVirtualChannelClientConnected() {
    Log("OnVirtualChannelClientConnected");
    // The interface takes the names as non-const; clients only read them.
    pVirtualChannelOpen(initHandle, &commandOpenHandle, const_cast<PCHAR>(CommandChannelName),
                        &VirtualChannelOpenEvent);
    pVirtualChannelOpen(initHandle, &dataOpenHandle, const_cast<PCHAR>(DataChannelName),
                        &VirtualChannelOpenEvent);
}

void VirtualChannelRDP::OnVirtualChannelClientDisconnected() { assemblers_.clear(); }
