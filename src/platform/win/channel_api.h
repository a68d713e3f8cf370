// The Remote Desktop client's static virtual channel interface, as Windows declares it.
#pragma once

#include <windows.h>

// MinGW's header uses the keyword _stdcall, which GCC knows only in its GNU language modes.
#ifndef _stdcall
#define _stdcall __stdcall
#endif
#include <cchannel.h>
