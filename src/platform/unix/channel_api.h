// The Remote Desktop client's static virtual channel interface with the layout the FreeRDP client
// uses on x86_64 Linux: the Windows names and values, 32-bit integers, no calling convention. The
// plug-in needs nothing else of FreeRDP to be built.
#pragma once

#include <cstddef>
#include <cstdint>

using UINT = std::uint32_t;
using UINT32 = std::uint32_t;
using DWORD = std::uint32_t;
using ULONG = std::uint32_t;
using INT = std::int32_t;
using BOOL = std::int32_t;
using LPVOID = void*;
using LPDWORD = DWORD*;
using PCHAR = char*;

#define VCAPITYPE
// BOOL is a 32-bit int here, and these give it the Windows values.
#define TRUE 1
#define FALSE 0

// A message longer than this reaches the open event function in several calls of at most this many
// bytes, the first flagged CHANNEL_FLAG_FIRST and the last CHANNEL_FLAG_LAST, while totalLength
// gives the whole: 4000 bytes arrive as 1600, 1600 and 800.
#define CHANNEL_CHUNK_LENGTH 1600
#define CHANNEL_FLAG_FIRST 0x01
#define CHANNEL_FLAG_LAST 0x02
// At most seven characters to a channel name, the terminator not counted.
#define CHANNEL_NAME_LEN 7

// Bits combined with OR into CHANNEL_DEF::options when the channel is registered.
#define CHANNEL_OPTION_ENCRYPT_RDP 0x40000000
#define CHANNEL_OPTION_PRI_MED 0x04000000
#define CHANNEL_OPTION_COMPRESS_RDP 0x00800000

// Events 0 to 4 go to the init event function, and 10 to 12 go to the open event function of a
// channel.
#define CHANNEL_EVENT_INITIALIZED 0
#define CHANNEL_EVENT_CONNECTED 1
#define CHANNEL_EVENT_V1_CONNECTED 2
#define CHANNEL_EVENT_DISCONNECTED 3
#define CHANNEL_EVENT_TERMINATED 4
#define CHANNEL_EVENT_DATA_RECEIVED 10
#define CHANNEL_EVENT_WRITE_COMPLETE 11
#define CHANNEL_EVENT_WRITE_CANCELLED 12

// What the Init, Open, Close and Write calls return; only CHANNEL_RC_OK, zero, means success.
#define CHANNEL_RC_OK 0
#define CHANNEL_RC_NOT_CONNECTED 4
#define CHANNEL_RC_TOO_MANY_CHANNELS 5
#define CHANNEL_RC_BAD_CHANNEL_HANDLE 7
#define CHANNEL_RC_BAD_INIT_HANDLE 9
#define CHANNEL_RC_NOT_OPEN 10
#define CHANNEL_RC_NO_MEMORY 12
#define CHANNEL_RC_ALREADY_OPEN 14
#define CHANNEL_RC_NULL_DATA 16
#define CHANNEL_RC_ZERO_LENGTH 17

// Passed as versionRequested to the Init call.
#define VIRTUAL_CHANNEL_VERSION_WIN2000 1

struct CHANNEL_DEF {
    // Eight bytes for the name, then the four of options, make the 12 that the size check below
    // expects, with no padding between them.
    char name[CHANNEL_NAME_LEN + 1];
    ULONG options;
};
using PCHANNEL_DEF = CHANNEL_DEF*;

using CHANNEL_INIT_EVENT_FN = void(LPVOID pInitHandle, UINT event, LPVOID pData, UINT dataLength);
using PCHANNEL_INIT_EVENT_FN = CHANNEL_INIT_EVENT_FN*;
using CHANNEL_OPEN_EVENT_FN = void(DWORD openHandle, UINT event, LPVOID pData, UINT32 dataLength,
                                   UINT32 totalLength, UINT32 dataFlags);
using PCHANNEL_OPEN_EVENT_FN = CHANNEL_OPEN_EVENT_FN*;

using PVIRTUALCHANNELINIT = UINT (*)(LPVOID* ppInitHandle, PCHANNEL_DEF pChannel, INT channelCount,
                                     ULONG versionRequested,
                                     PCHANNEL_INIT_EVENT_FN pChannelInitEventProc);
using PVIRTUALCHANNELOPEN = UINT (*)(LPVOID pInitHandle, LPDWORD pOpenHandle, PCHAR pChannelName,
                                     PCHANNEL_OPEN_EVENT_FN pChannelOpenEventProc);
using PVIRTUALCHANNELCLOSE = UINT (*)(DWORD openHandle);
using PVIRTUALCHANNELWRITE = UINT (*)(DWORD openHandle, LPVOID pData, ULONG dataLength,
                                      LPVOID pUserData);

// The first 40 bytes of what FreeRDP hands over (its own structure goes on behind them).
struct CHANNEL_ENTRY_POINTS {
    // Filled in by the client; only these first 40 bytes are read through this type.
    DWORD cbSize;
    DWORD protocolVersion;
    // The two DWORDs take 8 bytes, so the first 8-byte pointer lands at offset 8 with no padding,
    // and the four pointers end at 40.
    PVIRTUALCHANNELINIT pVirtualChannelInit;
    PVIRTUALCHANNELOPEN pVirtualChannelOpen;
    PVIRTUALCHANNELCLOSE pVirtualChannelClose;
    PVIRTUALCHANNELWRITE pVirtualChannelWrite;
};
using PCHANNEL_ENTRY_POINTS = CHANNEL_ENTRY_POINTS*;

// FreeRDP's per-connection interface: every call and event carries the connection, so one client
// process can hold several connections, each with channels of its own.
using CHANNEL_INIT_EVENT_EX_FN = void(LPVOID lpUserParam, LPVOID pInitHandle, UINT event,
                                      LPVOID pData, UINT dataLength);
using PCHANNEL_INIT_EVENT_EX_FN = CHANNEL_INIT_EVENT_EX_FN*;
using CHANNEL_OPEN_EVENT_EX_FN = void(LPVOID lpUserParam, DWORD openHandle, UINT event,
                                      LPVOID pData, UINT32 dataLength, UINT32 totalLength,
                                      UINT32 dataFlags);
using PCHANNEL_OPEN_EVENT_EX_FN = CHANNEL_OPEN_EVENT_EX_FN*;

using PVIRTUALCHANNELINITEX = UINT (*)(LPVOID lpUserParam, LPVOID clientContext, LPVOID pInitHandle,
                                       PCHANNEL_DEF pChannel, INT channelCount,
                                       ULONG versionRequested,
                                       PCHANNEL_INIT_EVENT_EX_FN pChannelInitEventProcEx);
using PVIRTUALCHANNELOPENEX = UINT (*)(LPVOID pInitHandle, LPDWORD pOpenHandle, PCHAR pChannelName,
                                       PCHANNEL_OPEN_EVENT_EX_FN pChannelOpenEventProcEx);
using PVIRTUALCHANNELCLOSEEX = UINT (*)(LPVOID pInitHandle, DWORD openHandle);
using PVIRTUALCHANNELWRITEEX = UINT (*)(LPVOID pInitHandle, DWORD openHandle, LPVOID pData,
                                        ULONG dataLength, LPVOID pUserData);

// The first 40 bytes of FreeRDP's per-connection table.
struct CHANNEL_ENTRY_POINTS_EX {
    // Laid out like CHANNEL_ENTRY_POINTS; the Ex calls that close and write take the init handle,
    // which names the connection, besides the open handle.
    DWORD cbSize;
    DWORD protocolVersion;
    PVIRTUALCHANNELINITEX pVirtualChannelInitEx;
    PVIRTUALCHANNELOPENEX pVirtualChannelOpenEx;
    PVIRTUALCHANNELCLOSEEX pVirtualChannelCloseEx;
    PVIRTUALCHANNELWRITEEX pVirtualChannelWriteEx;
};
using PCHANNEL_ENTRY_POINTS_EX = CHANNEL_ENTRY_POINTS_EX*;

// These stop the build wherever the layout differs from FreeRDP's; a 32-bit target, with 4-byte
// pointers, would give the entry point tables 4 + 4 + 4 × 4 = 24 bytes.
static_assert(sizeof(CHANNEL_DEF) == 12, "FreeRDP's CHANNEL_DEF is 12 bytes");
static_assert(sizeof(CHANNEL_ENTRY_POINTS) == 40, "FreeRDP's entry points begin with 40 bytes");
static_assert(offsetof(CHANNEL_ENTRY_POINTS, pVirtualChannelInit) == 8, "pointers follow 2 DWORDs");
// The four pointers sit at offsets 8, 16, 24 and 32.
static_assert(offsetof(CHANNEL_ENTRY_POINTS, pVirtualChannelWrite) == 32, "four pointers");
static_assert(sizeof(CHANNEL_ENTRY_POINTS_EX) == 40, "the per-connection table begins alike");
static_assert(offsetof(CHANNEL_ENTRY_POINTS_EX, pVirtualChannelWriteEx) == 32, "four pointers");
