// What the client calls with the events of an open channel, and the text its data makes.
#pragma once

#include <string>

#include "channel_api.h"

// The bytes a client delivered, followed by two zero bytes.
std::string ChannelDataToText(const void* data, UINT32 length);

// The open-event callback both channels are opened with.
void VCAPITYPE VirtualChannelOpenEvent(DWORD openHandle, UINT event, LPVOID data, UINT32 dataLength,
                                       UINT32 totalLength, UINT32 dataFlags);
