// Every message that arrives on PlmCmd1 or PlmDta1 goes back unchanged on PlmDta1, where the
// plug-in writes its replies. The add-in does nothing else, so a round trip through it is the cost
// of the channel alone; unless PALUMO_ECHO_FLOOR_LINES ("35,60/40,21") asks it to write, like the
// plug-in's log, lines of those lengths before each reply and after each finished write: then a
// round trip is the channel's cost with the floor of the log's.
#include <freerdp/svc.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "floor_requests.h"
#include "palumo/protocol.h"

namespace {

constexpr int ChannelCount = 2;
constexpr int DataChannel = 1;
const char* const ChannelNames[ChannelCount] = {PALUMO_REQUEST_CHANNEL, PALUMO_REPLY_CHANNEL};

// The legacy entry points pass no user pointer to the callbacks, so the state is process-wide.
struct EchoState {
    CHANNEL_ENTRY_POINTS entryPoints{};
    CHANNEL_DEF channels[ChannelCount]{};
    DWORD openHandles[ChannelCount]{};
    bool open[ChannelCount]{};
    std::string joining[ChannelCount];  // a message whose chunks are still arriving
};
EchoState state;

enum FloorKind { kBeforeReply, kAfterWrite, kFloorKinds };
// Set once when the add-in is loaded; null without a floor.
std::unique_ptr<FloorRequests> floor;

void WriteFloor(FloorKind kind) {
    if (floor == nullptr) return;
    try {
        floor->Run(kind);
    } catch (const std::exception&) {
        // A floor that cannot write shows in the figures; the echo goes on.
    }
}

std::unique_ptr<FloorRequests> FloorFromEnvironment() {
    const char* setting = std::getenv("PALUMO_ECHO_FLOOR_LINES");
    if (setting == nullptr) return nullptr;
    auto lines = ParseFloorLines(setting);
    if (!lines || lines->size() != kFloorKinds) return nullptr;
    return std::make_unique<FloorRequests>(std::move(*lines));
}

int ChannelOf(DWORD openHandle) {
    for (int i = 0; i < ChannelCount; ++i) {
        if (state.open[i] && state.openHandles[i] == openHandle) return i;
    }
    return -1;
}

void Echo(std::string& message) {
    // FreeRDP queues the buffer, not a copy: it is freed when the write completes or is cancelled.
    auto* reply = new std::string(std::move(message));
    message.clear();
    const UINT rc = state.entryPoints.pVirtualChannelWrite(
        state.openHandles[DataChannel], reply->data(), static_cast<ULONG>(reply->size()), reply);
    if (rc != CHANNEL_RC_OK) delete reply;
}

VOID VCAPITYPE OpenEvent(DWORD openHandle, UINT event, LPVOID data, UINT32 dataLength,
                         UINT32 totalLength, UINT32 dataFlags) {
    switch (event) {
        case CHANNEL_EVENT_DATA_RECEIVED: {
            const int channel = ChannelOf(openHandle);
            if (channel < 0) return;
            std::string& message = state.joining[channel];
            if (dataFlags & CHANNEL_FLAG_FIRST) {
                message.clear();
                message.reserve(totalLength);
            }
            message.append(static_cast<const char*>(data), dataLength);
            if ((dataFlags & CHANNEL_FLAG_LAST) && state.open[DataChannel]) {
                WriteFloor(kBeforeReply);
                Echo(message);
            }
            break;
        }
        case CHANNEL_EVENT_WRITE_COMPLETE:
        case CHANNEL_EVENT_WRITE_CANCELLED:
            WriteFloor(kAfterWrite);
            delete static_cast<std::string*>(data);
            break;
        default:
            break;
    }
}

VOID VCAPITYPE InitEvent(LPVOID initHandle, UINT event, LPVOID, UINT) {
    switch (event) {
        case CHANNEL_EVENT_CONNECTED:
            // After a reconnection FreeRDP keeps the first handles valid and refuses a second open.
            for (int i = 0; i < ChannelCount; ++i) {
                if (state.open[i]) continue;
                state.open[i] = state.entryPoints.pVirtualChannelOpen(
                                    initHandle, &state.openHandles[i], state.channels[i].name,
                                    OpenEvent) == CHANNEL_RC_OK;
            }
            break;
        case CHANNEL_EVENT_TERMINATED:
            state = EchoState{};
            break;
        default:
            break;
    }
}

}  // namespace

extern "C" PALUMO_EXPORT BOOL VCAPITYPE VirtualChannelEntry(PCHANNEL_ENTRY_POINTS entryPoints) {
    // FreeRDP passes a larger structure; its leading part is the Windows one used here.
    state.entryPoints = *entryPoints;
    floor = FloorFromEnvironment();
    for (int i = 0; i < ChannelCount; ++i) {
        std::strncpy(state.channels[i].name, ChannelNames[i], sizeof(state.channels[i].name));
    }
    LPVOID initHandle = nullptr;
    return state.entryPoints.pVirtualChannelInit(&initHandle, state.channels, ChannelCount,
                                                 VIRTUAL_CHANNEL_VERSION_WIN2000,
                                                 InitEvent) == CHANNEL_RC_OK;
}
