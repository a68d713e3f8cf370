// The WTS API's declarations on this platform: wtsapi32's on Windows, WinPR's on Linux.
#pragma once

#ifdef _WIN32
#include <windows.h>
#include <wtsapi32.h>
// The header in front of every read of a dynamic channel.
#include <pchannel.h>
// Windows' value; MinGW-w64's wtsapi32.h declares WTSVirtualChannelOpenEx without its options.
#ifndef WTS_CHANNEL_OPTION_DYNAMIC
#define WTS_CHANNEL_OPTION_DYNAMIC 0x00000001
#endif
#else
#include <winpr/synch.h>
#include <winpr/wtsapi.h>
#endif
