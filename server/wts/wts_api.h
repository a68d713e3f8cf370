// The WTS API's declarations on this platform: wtsapi32's on Windows, WinPR's on Linux.
#pragma once

#ifdef _WIN32
#include <windows.h>
#include <wtsapi32.h>
// The header in front of every read of a dynamic channel.
#include <pchannel.h>
#else
#include <winpr/synch.h>
#include <winpr/wtsapi.h>
#endif
