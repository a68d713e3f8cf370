// The layout and values of the static and dynamic virtual channel interfaces that the plug-in
// relies on, as one set of declarations gives them: the plug-in's own (channel_api.h) and
// FreeRDP's, each read in a file of its own, since both declare the same names.
#pragma once

#include <string>
#include <utility>
#include <vector>

// The formatter would run the entries together.
// clang-format off
#define PALUMO_CHANNEL_ABI(X)                                                                      \
    X(sizeof(CHANNEL_DEF)) X(sizeof(CHANNEL_DEF::name)) X(offsetof(CHANNEL_DEF, options))          \
    X(sizeof(CHANNEL_ENTRY_POINTS)) X(offsetof(CHANNEL_ENTRY_POINTS, protocolVersion))             \
    X(offsetof(CHANNEL_ENTRY_POINTS, pVirtualChannelInit))                                         \
    X(offsetof(CHANNEL_ENTRY_POINTS, pVirtualChannelOpen))                                         \
    X(offsetof(CHANNEL_ENTRY_POINTS, pVirtualChannelClose))                                        \
    X(offsetof(CHANNEL_ENTRY_POINTS, pVirtualChannelWrite))                                        \
    X(sizeof(CHANNEL_ENTRY_POINTS_EX)) X(offsetof(CHANNEL_ENTRY_POINTS_EX, protocolVersion))       \
    X(offsetof(CHANNEL_ENTRY_POINTS_EX, pVirtualChannelInitEx))                                    \
    X(offsetof(CHANNEL_ENTRY_POINTS_EX, pVirtualChannelOpenEx))                                    \
    X(offsetof(CHANNEL_ENTRY_POINTS_EX, pVirtualChannelCloseEx))                                   \
    X(offsetof(CHANNEL_ENTRY_POINTS_EX, pVirtualChannelWriteEx))                                   \
    X(sizeof(UINT)) X(sizeof(DWORD)) X(sizeof(ULONG)) X(sizeof(INT)) X(sizeof(BOOL))               \
    X(CHANNEL_CHUNK_LENGTH) X(CHANNEL_FLAG_FIRST) X(CHANNEL_FLAG_LAST) X(CHANNEL_NAME_LEN)         \
    X(CHANNEL_OPTION_ENCRYPT_RDP) X(CHANNEL_OPTION_PRI_MED) X(CHANNEL_OPTION_COMPRESS_RDP)         \
    X(CHANNEL_EVENT_INITIALIZED) X(CHANNEL_EVENT_CONNECTED) X(CHANNEL_EVENT_V1_CONNECTED)          \
    X(CHANNEL_EVENT_DISCONNECTED) X(CHANNEL_EVENT_TERMINATED) X(CHANNEL_EVENT_DATA_RECEIVED)       \
    X(CHANNEL_EVENT_WRITE_COMPLETE) X(CHANNEL_EVENT_WRITE_CANCELLED)                               \
    X(CHANNEL_RC_OK) X(CHANNEL_RC_NOT_CONNECTED) X(CHANNEL_RC_TOO_MANY_CHANNELS)                   \
    X(CHANNEL_RC_BAD_CHANNEL_HANDLE) X(CHANNEL_RC_BAD_INIT_HANDLE) X(CHANNEL_RC_NOT_OPEN)          \
    X(CHANNEL_RC_NO_MEMORY) X(CHANNEL_RC_ALREADY_OPEN) X(CHANNEL_RC_NULL_DATA)                     \
    X(CHANNEL_RC_ZERO_LENGTH)                                                                      \
    X(VIRTUAL_CHANNEL_VERSION_WIN2000)                                                             \
    X(offsetof(wStream, buffer)) X(offsetof(wStream, pointer)) X(offsetof(wStream, length))        \
    X(sizeof(IWTSVirtualChannel)) X(offsetof(IWTSVirtualChannel, Write))                           \
    X(sizeof(IWTSVirtualChannelManager)) X(offsetof(IWTSVirtualChannelManager, CreateListener))    \
    X(sizeof(IWTSPlugin)) X(offsetof(IWTSPlugin, Initialize)) X(offsetof(IWTSPlugin, Terminated))  \
    X(offsetof(IWTSPlugin, pInterface)) X(sizeof(IWTSListenerCallback))                            \
    X(offsetof(IWTSListenerCallback, OnNewChannelConnection))                                      \
    X(sizeof(IWTSVirtualChannelCallback))                                                          \
    X(offsetof(IWTSVirtualChannelCallback, OnDataReceived))                                        \
    X(offsetof(IWTSVirtualChannelCallback, OnOpen))                                                \
    X(offsetof(IWTSVirtualChannelCallback, OnClose)) X(sizeof(IDRDYNVC_ENTRY_POINTS))              \
    X(offsetof(IDRDYNVC_ENTRY_POINTS, RegisterPlugin))
// clang-format on

// Each entry of the list above with its value.
using ChannelAbi = std::vector<std::pair<std::string, unsigned long long>>;

// Turns one entry of PALUMO_CHANNEL_ABI into an element of a ChannelAbi. The element pairs the
// expression's own text, made by the # operator, with its value widened to unsigned long long, so
// that sizes, offsets and constants of any integer type share one column. For example,
// X(sizeof(UINT)) becomes {"sizeof(UINT)", sizeof(UINT)}. The trailing comma lets the whole list
// expand straight inside braces. The names are resolved where the list is expanded, so that file
// must have the channel declarations and offsetof in scope.
#define PALUMO_CHANNEL_ABI_ENTRY(expression) \
    {#expression, static_cast<unsigned long long>(expression)},

// Expands the list against the plug-in's declarations. Both lists come from the one macro, so
// element i of each names the same expression, and a test can compare them pairwise and report the
// first name whose value differs.
ChannelAbi PluginChannelAbi();
// The same list expanded against FreeRDP's declarations. A difference in value alone shows where
// the plug-in's layout or constants depart from the client's.
ChannelAbi FreeRdpChannelAbi();
