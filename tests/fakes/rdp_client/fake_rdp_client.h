// A Remote Desktop client as a static virtual channel plug-in sees it. It loads the plug-in, hands
// VirtualChannelEntry a table of channel functions that record every call and answer what the test
// set, and fires the init and open events a client fires. Like a real client it reads a write's
// bytes only when it finishes the write, so a buffer released too early is read after its release.
// These channel functions carry no context, so one client at a time in a process calls the entry
// point; a client with a table per connection (FakeRdpClientEx) may stand beside it.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "channel_api.h"
#include "plugin_library.h"

class FakeRdpClient {
public:
    // Calls the init-event callback the plug-in registered, as the client does.
    using InitEventCall = std::function<void(UINT event, LPVOID data, UINT dataLength)>;
    // Calls the open-event callback the plug-in opened a channel with, as the client does.
    using OpenEventCall = std::function<void(DWORD openHandle, UINT event, LPVOID data,
                                             UINT32 dataLength, UINT32 totalLength, UINT32 flags)>;

    struct InitCall {
        std::vector<CHANNEL_DEF> channels;  // copied during the call
        INT channelCount;
        ULONG versionRequested;
        InitEventCall initEvent;  // empty when the plug-in gave no callback
    };

    struct OpenCall {
        LPVOID initHandle;
        std::string channelName;
        OpenEventCall openEvent;  // empty when the plug-in gave no callback
        UINT result;
        DWORD openHandle;  // what the client handed out; 0 when it refused
    };

    struct WriteCall {
        DWORD openHandle;
        const void* data;
        ULONG length;
        LPVOID userData;
        UINT result;
        bool finished;      // refused, completed or cancelled
        std::string bytes;  // read when the client let go of the write
    };

    // Loads the plug-in; throws std::runtime_error when it cannot.
    explicit FakeRdpClient(const std::string& pluginPath);
    virtual ~FakeRdpClient();
    FakeRdpClient(const FakeRdpClient&) = delete;
    FakeRdpClient& operator=(const FakeRdpClient&) = delete;

    // Calls the plug-in's entry point with the recording channel functions.
    virtual BOOL CallEntry();
    // The name of that entry point, which the plug-in logs first.
    virtual std::string EntryName() const { return "VirtualChannelEntry"; }

    // The init handle the client gave the plug-in.
    LPVOID InitHandle() { return this; }
    // Fires an init event with a copy of data (none when empty).
    void FireInitEvent(UINT event, const std::string& data = std::string());

    // The handle of the channel's last successful open; throws when it has none.
    DWORD OpenHandleOf(const std::string& channel) const;
    // Delivers one chunk on the channel from a buffer that the client reuses once the call returns.
    void SendChunk(const std::string& channel, const std::string& chunk, UINT32 flags,
                   UINT32 totalLength);
    // Delivers a message in chunks of CHANNEL_CHUNK_LENGTH, flagged first and last.
    void Send(const std::string& channel, const std::string& message);
    // Fires any open event on the channel.
    void FireOpenEvent(const std::string& channel, UINT event, LPVOID data, UINT32 length);

    // The writes the client accepted and has not finished yet, oldest first.
    std::vector<std::size_t> PendingWrites() const;
    // Reads the write's bytes and reports it complete or cancelled; returns the bytes.
    std::string CompleteWrite(std::size_t index);
    std::string CancelWrite(std::size_t index);

    // The functions of the table handed to the entry point; a withheld one is left null there.
    enum class ChannelFunction { Init, Open, Close, Write };
    std::set<ChannelFunction> withheld;

    // What the channel functions answer from now on.
    UINT initResult = CHANNEL_RC_OK;
    UINT openResult = CHANNEL_RC_OK;
    UINT writeResult = CHANNEL_RC_OK;

    std::vector<InitCall> inits;
    std::vector<OpenCall> opens;
    std::vector<DWORD> closes;
    std::vector<WriteCall> writes;

protected:
    // The function for the table, or null when the test withholds it.
    template <typename Function>
    Function Offered(ChannelFunction which, Function function) const {
        return withheld.count(which) != 0 ? nullptr : function;
    }

    // What each channel function does, whichever table it came from.
    UINT RecordInit(PCHANNEL_DEF channels, INT channelCount, ULONG versionRequested,
                    InitEventCall initEvent);
    UINT RecordOpen(LPVOID initHandle, LPDWORD openHandle, PCHAR channelName,
                    OpenEventCall openEvent);
    UINT RecordWrite(DWORD openHandle, LPVOID data, ULONG length, LPVOID userData);

    PluginLibrary plugin_;

private:
    // The table handed to the plug-in; each records its call on the current client.
    static UINT VCAPITYPE Init(LPVOID* initHandle, PCHANNEL_DEF channels, INT channelCount,
                               ULONG versionRequested, PCHANNEL_INIT_EVENT_FN initEvent);
    static UINT VCAPITYPE Open(LPVOID initHandle, LPDWORD openHandle, PCHAR channelName,
                               PCHANNEL_OPEN_EVENT_FN openEvent);
    static UINT VCAPITYPE Close(DWORD openHandle);
    static UINT VCAPITYPE Write(DWORD openHandle, LPVOID data, ULONG length, LPVOID userData);
    static FakeRdpClient& Current();

    const OpenCall& LastOpenOf(const std::string& channel) const;
    const OpenCall& OpenWithHandle(DWORD handle) const;
    std::string FinishWrite(std::size_t index, UINT event);

    // The client whose table VirtualChannelEntry was last called with.
    static FakeRdpClient* current_;
    DWORD nextOpenHandle_ = 0x31;
};
