/*
 * Plays the per-connection client: CallEntry passes this client's own address as the init handle
 * beside the table, and each Ex channel function recovers its client from that handle, not from
 * the shared current client, so several clients can run at once. InitEx stores the user parameter
 * the plug-in registers, and OpenEx captures it so that open events carry it back to the plug-in.
 * Recording then goes through the same shared Record functions as the base client.
 */
#include "fake_rdp_client_ex.h"

#include <memory>
#include <stdexcept>

namespace {

using EntryExFunction = BOOL(VCAPITYPE*)(PCHANNEL_ENTRY_POINTS_EX, LPVOID);

}  // namespace

BOOL FakeRdpClientEx::CallEntry() {
    const auto entry = reinterpret_cast<EntryExFunction>(plugin_.Find("VirtualChannelEntryEx"));
    if (entry == nullptr) throw std::runtime_error("the plug-in lacks VirtualChannelEntryEx");
    // Freed when the entry point returns, as a client may: the plug-in must copy what it needs.
    auto entryPoints = std::make_unique<CHANNEL_ENTRY_POINTS_EX>();
    entryPoints->cbSize = sizeof(CHANNEL_ENTRY_POINTS_EX);
    entryPoints->protocolVersion = VIRTUAL_CHANNEL_VERSION_WIN2000;
    entryPoints->pVirtualChannelInitEx = Offered(ChannelFunction::Init, &FakeRdpClientEx::InitEx);
    entryPoints->pVirtualChannelOpenEx = Offered(ChannelFunction::Open, &FakeRdpClientEx::OpenEx);
    entryPoints->pVirtualChannelCloseEx =
        Offered(ChannelFunction::Close, &FakeRdpClientEx::CloseEx);
    entryPoints->pVirtualChannelWriteEx =
        Offered(ChannelFunction::Write, &FakeRdpClientEx::WriteEx);
    // InitHandle returns this as a FakeRdpClient pointer, which is the form OfInitHandle casts
    // back from.
    return entry(entryPoints.get(), InitHandle());
}

FakeRdpClientEx& FakeRdpClientEx::OfInitHandle(LPVOID initHandle) {
    // A handle that came from a plain FakeRdpClient fails the dynamic_cast, so the Ex functions
    // refuse the base client's connections.
    auto* client = dynamic_cast<FakeRdpClientEx*>(static_cast<FakeRdpClient*>(initHandle));
    if (client == nullptr) throw std::logic_error("a channel function called without its handle");
    return *client;
}

UINT VCAPITYPE FakeRdpClientEx::InitEx(LPVOID userParam, LPVOID, LPVOID initHandle,
                                       PCHANNEL_DEF channels, INT channelCount,
                                       ULONG versionRequested,
                                       PCHANNEL_INIT_EVENT_EX_FN initEvent) {
    FakeRdpClientEx& client = OfInitHandle(initHandle);
    // Each InitEx overwrites the parameter, while OpenEx copies the value current at open time, so
    // earlier opens keep the parameter they were opened under.
    client.userParam_ = userParam;
    InitEventCall call;
    if (initEvent != nullptr) {
        call = [initEvent, userParam, initHandle](UINT event, LPVOID data, UINT length) {
            initEvent(userParam, initHandle, event, data, length);
        };
    }
    // Unlike the base Init, there is no handle to hand back: the plug-in already received it from
    // the entry point.
    return client.RecordInit(channels, channelCount, versionRequested, call);
}

UINT VCAPITYPE FakeRdpClientEx::OpenEx(LPVOID initHandle, LPDWORD openHandle, PCHAR channelName,
                                       PCHANNEL_OPEN_EVENT_EX_FN openEvent) {
    FakeRdpClientEx& client = OfInitHandle(initHandle);
    OpenEventCall call;
    if (openEvent != nullptr) {
        call = [openEvent, userParam = client.userParam_](DWORD handle, UINT event, LPVOID data,
                                                          UINT32 length, UINT32 total,
                                                          UINT32 flags) {
            openEvent(userParam, handle, event, data, length, total, flags);
        };
    }
    return client.RecordOpen(initHandle, openHandle, channelName, call);
}

UINT VCAPITYPE FakeRdpClientEx::CloseEx(LPVOID initHandle, DWORD openHandle) {
    // Always succeeds, recording the handle without checking that it was opened.
    OfInitHandle(initHandle).closes.push_back(openHandle);
    return CHANNEL_RC_OK;
}

UINT VCAPITYPE FakeRdpClientEx::WriteEx(LPVOID initHandle, DWORD openHandle, LPVOID data,
                                        ULONG length, LPVOID userData) {
    return OfInitHandle(initHandle).RecordWrite(openHandle, data, length, userData);
}
