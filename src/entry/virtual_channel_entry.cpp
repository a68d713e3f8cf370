// The entry point a Remote Desktop client calls after loading the library, with one table of
// channel functions for the whole process. Their events carry no connection, so they all belong to
// the one connection of the process.
#include "entry/channel_entry.h"

namespace palumo::plugin {

namespace {

void VCAPITYPE VirtualChannelInitEvent(LPVOID, UINT event, LPVOID data, UINT dataLength) {
    thePlugin.OnInitEvent(VirtualChannelRDP::kProcessConnection, event, data, dataLength);
}

void VCAPITYPE VirtualChannelOpenEvent(DWORD openHandle, UINT event, LPVOID data, UINT32 dataLength,
                                       UINT32, UINT32 dataFlags) {
    thePlugin.OnOpenEvent(VirtualChannelRDP::kProcessConnection, openHandle, event, data,
                          dataLength, dataFlags);
}

class EntryPointsClient final : public ChannelClient {
public:
    explicit EntryPointsClient(const CHANNEL_ENTRY_POINTS& entryPoints)
        : pVirtualChannelInit(entryPoints.pVirtualChannelInit),
          pVirtualChannelOpen(entryPoints.pVirtualChannelOpen),
          pVirtualChannelWrite(entryPoints.pVirtualChannelWrite) {}

    // The plug-in never closes a channel, so the client's close function is not kept.
    static bool HasEveryFunctionCalled(const CHANNEL_ENTRY_POINTS& entryPoints) {
        return entryPoints.pVirtualChannelInit != nullptr &&
               entryPoints.pVirtualChannelOpen != nullptr &&
               entryPoints.pVirtualChannelWrite != nullptr;
    }

    UINT Init(CHANNEL_DEF* channels, INT channelCount) override {
        return pVirtualChannelInit(&initHandle, channels, channelCount,
                                   VIRTUAL_CHANNEL_VERSION_WIN2000, &VirtualChannelInitEvent);
    }

    UINT Open(DWORD* openHandle, const char* channelName) override {
        // The interface takes the names as non-const; clients only read them.
        return pVirtualChannelOpen(initHandle, openHandle, const_cast<PCHAR>(channelName),
                                   &VirtualChannelOpenEvent);
    }

    UINT Write(DWORD openHandle, void* data, ULONG length, void* userData) override {
        return pVirtualChannelWrite(openHandle, data, length, userData);
    }

private:
    PVIRTUALCHANNELINIT pVirtualChannelInit;
    PVIRTUALCHANNELOPEN pVirtualChannelOpen;
    PVIRTUALCHANNELWRITE pVirtualChannelWrite;
    LPVOID initHandle = nullptr;
};

}  // namespace

extern "C" PALUMO_EXPORT BOOL VCAPITYPE VirtualChannelEntry(PCHANNEL_ENTRY_POINTS entryPoints) {
    return EnterChannelClient(
        "VirtualChannelEntry", VirtualChannelRDP::kProcessConnection,
        [&]() -> std::unique_ptr<ChannelClient> {
            if (entryPoints == nullptr || !EntryPointsClient::HasEveryFunctionCalled(*entryPoints))
                return nullptr;
            return std::make_unique<EntryPointsClient>(*entryPoints);
        });
}

}  // namespace palumo::plugin
