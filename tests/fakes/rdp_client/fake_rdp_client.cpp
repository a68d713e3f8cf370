/*
 * Plays the client side of the static virtual channel interface for one plug-in at a time.
 * CallEntry makes this client the current one and hands the plug-in a table of static functions,
 * and each of those functions finds the client through Current and records its call. Tests then
 * drive the plug-in through the recorded callbacks: FireInitEvent goes to the last init, and Send,
 * SendChunk and FireOpenEvent go to a channel's last successful open. Writes stay pending until
 * CompleteWrite or CancelWrite reads their bytes and reports the event.
 */
#include "fake_rdp_client.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace {

using EntryFunction = BOOL(VCAPITYPE*)(PCHANNEL_ENTRY_POINTS);

// Data the plug-in gets lives only for the call: a plug-in that keeps the pointer reads freed
// memory, which the sanitizer build reports.
std::unique_ptr<char[]> CopyOf(const std::string& bytes) {
    // The extra byte is value-initialized to zero, so the copy is always NUL-terminated; an empty
    // string gives a single zero byte.
    auto copy = std::make_unique<char[]>(bytes.size() + 1);
    std::memcpy(copy.get(), bytes.data(), bytes.size());
    return copy;
}

}  // namespace

// Set by CallEntry and cleared only by that client's destructor, so channel functions called after
// it is destroyed throw.
FakeRdpClient* FakeRdpClient::current_ = nullptr;

FakeRdpClient::FakeRdpClient(const std::string& pluginPath) : plugin_(pluginPath) {}

FakeRdpClient::~FakeRdpClient() {
    if (current_ == this) current_ = nullptr;
}

FakeRdpClient& FakeRdpClient::Current() {
    if (current_ == nullptr) throw std::logic_error("a channel function called without a client");
    return *current_;
}

BOOL FakeRdpClient::CallEntry() {
    const auto entry = reinterpret_cast<EntryFunction>(plugin_.Find("VirtualChannelEntry"));
    if (entry == nullptr) throw std::runtime_error("the plug-in lacks VirtualChannelEntry");
    // The same client may call the entry point again; a second live client throws here instead of
    // taking over the table.
    if (current_ != nullptr && current_ != this) {
        throw std::logic_error("one client at a time calls VirtualChannelEntry");
    }
    current_ = this;
    // Freed when the entry point returns, as a client may: the plug-in must copy what it needs.
    auto entryPoints = std::make_unique<CHANNEL_ENTRY_POINTS>();
    entryPoints->cbSize = sizeof(CHANNEL_ENTRY_POINTS);
    entryPoints->protocolVersion = VIRTUAL_CHANNEL_VERSION_WIN2000;
    // A withheld function reaches the plug-in as a null pointer in its slot.
    entryPoints->pVirtualChannelInit = Offered(ChannelFunction::Init, &FakeRdpClient::Init);
    entryPoints->pVirtualChannelOpen = Offered(ChannelFunction::Open, &FakeRdpClient::Open);
    entryPoints->pVirtualChannelClose = Offered(ChannelFunction::Close, &FakeRdpClient::Close);
    entryPoints->pVirtualChannelWrite = Offered(ChannelFunction::Write, &FakeRdpClient::Write);
    return entry(entryPoints.get());
}

void FakeRdpClient::FireInitEvent(UINT event, const std::string& data) {
    if (inits.empty()) throw std::logic_error("init event before VirtualChannelInit");
    // Empty data reaches the plug-in as a null pointer with length zero, not as a pointer to an
    // empty buffer.
    const std::unique_ptr<char[]> copy = data.empty() ? nullptr : CopyOf(data);
    inits.back().initEvent(event, copy.get(), static_cast<UINT>(data.size()));
}

const FakeRdpClient::OpenCall& FakeRdpClient::LastOpenOf(const std::string& channel) const {
    // Searches from the newest call back, and refused opens never match, so a channel reopened
    // after a refusal resolves to its latest accepted handle.
    const auto open = std::find_if(opens.rbegin(), opens.rend(), [&](const OpenCall& call) {
        return call.channelName == channel && call.result == CHANNEL_RC_OK;
    });
    if (open == opens.rend()) throw std::logic_error(channel + " was never opened");
    return *open;
}

DWORD FakeRdpClient::OpenHandleOf(const std::string& channel) const {
    return LastOpenOf(channel).openHandle;
}

const FakeRdpClient::OpenCall& FakeRdpClient::OpenWithHandle(DWORD handle) const {
    // Accepted opens get distinct handles from the counter, so the first match is the only one.
    const auto open = std::find_if(opens.begin(), opens.end(), [&](const OpenCall& call) {
        return call.result == CHANNEL_RC_OK && call.openHandle == handle;
    });
    if (open == opens.end())
        throw std::logic_error("no channel has the handle " + std::to_string(handle));
    return *open;
}

void FakeRdpClient::FireOpenEvent(const std::string& channel, UINT event, LPVOID data,
                                  UINT32 length) {
    const OpenCall& open = LastOpenOf(channel);
    // Reports the event as a single whole chunk: the length is both data and total length, with no
    // flags.
    open.openEvent(open.openHandle, event, data, length, length, 0);
}

void FakeRdpClient::SendChunk(const std::string& channel, const std::string& chunk, UINT32 flags,
                              UINT32 totalLength) {
    const OpenCall& open = LastOpenOf(channel);
    const std::unique_ptr<char[]> copy = CopyOf(chunk);
    open.openEvent(open.openHandle, CHANNEL_EVENT_DATA_RECEIVED, copy.get(),
                   static_cast<UINT32>(chunk.size()), totalLength, flags);
}

void FakeRdpClient::Send(const std::string& channel, const std::string& message) {
    const auto total = static_cast<UINT32>(message.size());
    std::size_t start = 0;
    // A do-while, so an empty message still goes out as one zero-length chunk flagged both first
    // and last. A message of two chunk lengths plus one byte goes as three chunks: first, middle
    // with no flags, and last.
    do {
        const std::size_t end = std::min<std::size_t>(start + CHANNEL_CHUNK_LENGTH, message.size());
        const UINT32 flags =
            (start == 0 ? CHANNEL_FLAG_FIRST : 0) | (end == message.size() ? CHANNEL_FLAG_LAST : 0);
        SendChunk(channel, message.substr(start, end - start), flags, total);
        start = end;
    } while (start < message.size());
}

std::vector<std::size_t> FakeRdpClient::PendingWrites() const {
    std::vector<std::size_t> pending;
    for (std::size_t index = 0; index < writes.size(); ++index) {
        if (!writes[index].finished) pending.push_back(index);
    }
    return pending;
}

std::string FakeRdpClient::CompleteWrite(std::size_t index) {
    return FinishWrite(index, CHANNEL_EVENT_WRITE_COMPLETE);
}

std::string FakeRdpClient::CancelWrite(std::size_t index) {
    return FinishWrite(index, CHANNEL_EVENT_WRITE_CANCELLED);
}

std::string FakeRdpClient::FinishWrite(std::size_t index, UINT event) {
    // An index outside writes throws std::out_of_range from at.
    WriteCall& write = writes.at(index);
    if (write.finished) throw std::logic_error("write " + std::to_string(index) + " is finished");
    // Only now does a client send the bytes; they must still be the plug-in's.
    write.bytes.assign(static_cast<const char*>(write.data), write.length);
    write.finished = true;
    // Copied before the callback runs, because the plug-in may write again from inside it, which
    // grows writes and can leave the reference dangling.
    const WriteCall finished = write;
    const OpenCall& open = OpenWithHandle(finished.openHandle);
    // The user data goes back as the event's data pointer, as a client reports a finished write.
    open.openEvent(finished.openHandle, event, finished.userData, finished.length, finished.length,
                   0);
    return finished.bytes;
}

UINT FakeRdpClient::RecordInit(PCHANNEL_DEF channels, INT channelCount, ULONG versionRequested,
                               InitEventCall initEvent) {
    // A negative count copies no definitions but is still recorded as the plug-in passed it.
    inits.push_back({std::vector<CHANNEL_DEF>(channels, channels + std::max(channelCount, 0)),
                     channelCount, versionRequested, std::move(initEvent)});
    return initResult;
}

UINT FakeRdpClient::RecordOpen(LPVOID initHandle, LPDWORD openHandle, PCHAR channelName,
                               OpenEventCall openEvent) {
    // A refused open leaves the plug-in's handle alone, as FreeRDP's does.
    const DWORD handle = openResult == CHANNEL_RC_OK ? nextOpenHandle_++ : 0;
    if (handle != 0) *openHandle = handle;
    opens.push_back({initHandle, channelName, std::move(openEvent), openResult, handle});
    return openResult;
}

UINT FakeRdpClient::RecordWrite(DWORD openHandle, LPVOID data, ULONG length, LPVOID userData) {
    // Recorded before the result is known so that refused and accepted writes keep one index space
    // in call order.
    writes.push_back({openHandle, data, length, userData, writeResult, false, ""});
    if (writeResult != CHANNEL_RC_OK) {
        // A refused write is the plug-in's again once this returns: read it now or never.
        WriteCall& refused = writes.back();
        refused.bytes.assign(static_cast<const char*>(data), length);
        refused.finished = true;
    }
    return writeResult;
}

UINT VCAPITYPE FakeRdpClient::Init(LPVOID* initHandle, PCHANNEL_DEF channels, INT channelCount,
                                   ULONG versionRequested, PCHANNEL_INIT_EVENT_FN initEvent) {
    FakeRdpClient& client = Current();
    InitEventCall call;
    if (initEvent != nullptr) {
        // The lambda supplies the init handle itself, so tests fire events without passing one.
        call = [initEvent, handle = client.InitHandle()](UINT event, LPVOID data, UINT length) {
            initEvent(handle, event, data, length);
        };
    }
    const UINT result = client.RecordInit(channels, channelCount, versionRequested, call);
    // The plug-in's handle is written only on success; a refused init leaves it as it was.
    if (result == CHANNEL_RC_OK) *initHandle = client.InitHandle();
    return result;
}

UINT VCAPITYPE FakeRdpClient::Open(LPVOID initHandle, LPDWORD openHandle, PCHAR channelName,
                                   PCHANNEL_OPEN_EVENT_FN openEvent) {
    OpenEventCall call;
    // Only a non-null pointer is wrapped, so an absent callback stays an empty std::function that
    // tests can detect.
    if (openEvent != nullptr) call = openEvent;
    return Current().RecordOpen(initHandle, openHandle, channelName, call);
}

UINT VCAPITYPE FakeRdpClient::Close(DWORD openHandle) {
    // Records any handle and always succeeds, even one never opened or already closed.
    Current().closes.push_back(openHandle);
    return CHANNEL_RC_OK;
}

UINT VCAPITYPE FakeRdpClient::Write(DWORD openHandle, LPVOID data, ULONG length, LPVOID userData) {
    return Current().RecordWrite(openHandle, data, length, userData);
}
