// FreeRDP's entry point: it is called once per connection, with a table whose calls and events
// name the connection, so each connection of a client process gets channels and state of its own.
#include "entry/channel_entry.h"

namespace palumo::plugin {

namespace {

using ConnectionKey = VirtualChannelRDP::ConnectionKey;

// The key travels through the client as the connection's user parameter.
ConnectionKey KeyOf(LPVOID userParam) { return reinterpret_cast<ConnectionKey>(userParam); }
LPVOID UserParamOf(ConnectionKey key) { return reinterpret_cast<LPVOID>(key); }

void VCAPITYPE VirtualChannelInitEventEx(LPVOID userParam, LPVOID, UINT event, LPVOID data,
                                         UINT dataLength) {
    thePlugin.OnInitEvent(KeyOf(userParam), event, data, dataLength);
}

void VCAPITYPE VirtualChannelOpenEventEx(LPVOID userParam, DWORD openHandle, UINT event,
                                         LPVOID data, UINT32 dataLength, UINT32, UINT32 dataFlags) {
    thePlugin.OnOpenEvent(KeyOf(userParam), openHandle, event, data, dataLength, dataFlags);
}

class EntryPointsExClient final : public ChannelClient {
public:
    EntryPointsExClient(const CHANNEL_ENTRY_POINTS_EX& entryPoints, LPVOID initHandle,
                        ConnectionKey key)
        : pVirtualChannelInitEx(entryPoints.pVirtualChannelInitEx),
          pVirtualChannelOpenEx(entryPoints.pVirtualChannelOpenEx),
          pVirtualChannelWriteEx(entryPoints.pVirtualChannelWriteEx),
          initHandle_(initHandle),
          key_(key) {}

    // The plug-in never closes a channel, so the client's close function is not kept.
    static bool HasEveryFunctionCalled(const CHANNEL_ENTRY_POINTS_EX& entryPoints) {
        return entryPoints.pVirtualChannelInitEx != nullptr &&
               entryPoints.pVirtualChannelOpenEx != nullptr &&
               entryPoints.pVirtualChannelWriteEx != nullptr;
    }

    UINT Init(CHANNEL_DEF* channels, INT channelCount) override {
        // No interface of the plug-in's is offered to the client's other parts.
        void* const noClientInterface = nullptr;
        return pVirtualChannelInitEx(UserParamOf(key_), noClientInterface, initHandle_, channels,
                                     channelCount, VIRTUAL_CHANNEL_VERSION_WIN2000,
                                     &VirtualChannelInitEventEx);
    }

    UINT Open(DWORD* openHandle, const char* channelName) override {
        // The interface takes the names as non-const; clients only read them.
        return pVirtualChannelOpenEx(initHandle_, openHandle, const_cast<PCHAR>(channelName),
                                     &VirtualChannelOpenEventEx);
    }

    UINT Write(DWORD openHandle, void* data, ULONG length, void* userData) override {
        return pVirtualChannelWriteEx(initHandle_, openHandle, data, length, userData);
    }

private:
    PVIRTUALCHANNELINITEX pVirtualChannelInitEx;
    PVIRTUALCHANNELOPENEX pVirtualChannelOpenEx;
    PVIRTUALCHANNELWRITEEX pVirtualChannelWriteEx;
    LPVOID initHandle_;
    ConnectionKey key_;
};

}  // namespace

extern "C" PALUMO_EXPORT BOOL VCAPITYPE VirtualChannelEntryEx(PCHANNEL_ENTRY_POINTS_EX entryPoints,
                                                              LPVOID initHandle) {
    const ConnectionKey key = thePlugin.NewConnectionKey();
    return EnterChannelClient(
        "VirtualChannelEntryEx", key, [&]() -> std::unique_ptr<ChannelClient> {
            if (entryPoints == nullptr || initHandle == nullptr ||
                !EntryPointsExClient::HasEveryFunctionCalled(*entryPoints))
                return nullptr;
            return std::make_unique<EntryPointsExClient>(*entryPoints, initHandle, key);
        });
}

}  // namespace palumo::plugin
