// The Remote Desktop client's dynamic virtual channel interface with the layout the FreeRDP 2
// client uses on x86_64 Linux: Microsoft's interfaces as C tables whose functions take the object
// as their first argument, and the part of WinPR's stream that carries a message. Like
// channel_api.h, it spares the plug-in FreeRDP's headers.
#pragma once

#include <cstddef>
#include <cstdint>

#include "channel_api.h"

using BYTE = std::uint8_t;

// A message as the client hands it over: its bytes run from pointer to buffer + length.
struct wStream {
    BYTE* buffer;
    BYTE* pointer;
    std::size_t length;
    std::size_t capacity;
};

struct IWTSVirtualChannel;
struct IWTSVirtualChannelCallback;
struct IWTSListenerCallback;
struct IWTSListener;

struct IWTSVirtualChannel {
    // Copies the bytes before it returns.
    UINT (*Write)(IWTSVirtualChannel* pChannel, ULONG cbSize, const BYTE* pBuffer, void* pReserved);
    UINT (*Close)(IWTSVirtualChannel* pChannel);
};

struct IWTSVirtualChannelManager {
    UINT(*CreateListener)
    (IWTSVirtualChannelManager* pChannelMgr, const char* pszChannelName, ULONG ulFlags,
     IWTSListenerCallback* pListenerCallback, IWTSListener** ppListener);
    UINT32 (*GetChannelId)(IWTSVirtualChannel* channel);
    IWTSVirtualChannel* (*FindChannelById)(IWTSVirtualChannelManager* pChannelMgr,
                                           UINT32 ChannelId);
    const char* (*GetChannelName)(IWTSVirtualChannel* channel);
    UINT (*DestroyListener)(IWTSVirtualChannelManager* pChannelMgr, IWTSListener* ppListener);
};

struct IWTSPlugin {
    UINT (*Initialize)(IWTSPlugin* pPlugin, IWTSVirtualChannelManager* pChannelMgr);
    UINT (*Connected)(IWTSPlugin* pPlugin);
    UINT (*Disconnected)(IWTSPlugin* pPlugin, DWORD dwDisconnectCode);
    UINT (*Terminated)(IWTSPlugin* pPlugin);
    UINT (*Attached)(IWTSPlugin* pPlugin);
    UINT (*Detached)(IWTSPlugin* pPlugin);
    void* pInterface;
};

struct IWTSListenerCallback {
    UINT(*OnNewChannelConnection)
    (IWTSListenerCallback* pListenerCallback, IWTSVirtualChannel* pChannel, BYTE* Data,
     BOOL* pbAccept, IWTSVirtualChannelCallback** ppCallback);
};

struct IWTSVirtualChannelCallback {
    UINT (*OnDataReceived)(IWTSVirtualChannelCallback* pChannelCallback, wStream* data);
    UINT (*OnOpen)(IWTSVirtualChannelCallback* pChannelCallback);
    UINT (*OnClose)(IWTSVirtualChannelCallback* pChannelCallback);
};

// What the client hands the add-in's DVCPluginEntry; only the registration is called.
struct IDRDYNVC_ENTRY_POINTS {
    UINT(*RegisterPlugin)
    (IDRDYNVC_ENTRY_POINTS* pEntryPoints, const char* name, IWTSPlugin* pPlugin);
    IWTSPlugin* (*GetPlugin)(IDRDYNVC_ENTRY_POINTS* pEntryPoints, const char* name);
    void* (*GetPluginData)(IDRDYNVC_ENTRY_POINTS* pEntryPoints);
    void* (*GetRdpSettings)(IDRDYNVC_ENTRY_POINTS* pEntryPoints);
};

static_assert(offsetof(wStream, length) == 16, "two pointers, then the length");
static_assert(sizeof(IWTSPlugin) == 56, "six functions and the interface pointer");
static_assert(offsetof(IWTSVirtualChannelCallback, OnClose) == 16, "three functions");
