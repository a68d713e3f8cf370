// A FreeRDP client as a plug-in with a per-connection entry point sees it: it calls
// VirtualChannelEntryEx with a table whose functions name their connection by the init handle, and
// its events carry the user parameter the plug-in registered. Several may live in one process, as
// the connections of one FreeRDP client process do.
#pragma once

#include <string>

#include "fake_rdp_client.h"

class FakeRdpClientEx : public FakeRdpClient {
public:
    using FakeRdpClient::FakeRdpClient;

    // Calls the plug-in's VirtualChannelEntryEx with the recording channel functions.
    BOOL CallEntry() override;
    std::string EntryName() const override { return "VirtualChannelEntryEx"; }

private:
    static UINT VCAPITYPE InitEx(LPVOID userParam, LPVOID clientContext, LPVOID initHandle,
                                 PCHANNEL_DEF channels, INT channelCount, ULONG versionRequested,
                                 PCHANNEL_INIT_EVENT_EX_FN initEvent);
    static UINT VCAPITYPE OpenEx(LPVOID initHandle, LPDWORD openHandle, PCHAR channelName,
                                 PCHANNEL_OPEN_EVENT_EX_FN openEvent);
    static UINT VCAPITYPE CloseEx(LPVOID initHandle, DWORD openHandle);
    static UINT VCAPITYPE WriteEx(LPVOID initHandle, DWORD openHandle, LPVOID data, ULONG length,
                                  LPVOID userData);
    static FakeRdpClientEx& OfInitHandle(LPVOID initHandle);

    // What the plug-in registered as its parameter for this connection's events.
    LPVOID userParam_ = nullptr;
};
