// The channel road through the built, instrumented plug-in, driven by the fake Remote Desktop
// client. The plug-in is loaded once per process; each input is a run of client events between a
// connection and a disconnection, after which the plug-in holds no driver and no pending write. An
// input may end the connection (CHANNEL_EVENT_TERMINATED): the plug-in then serves nothing more of
// it but keeps the buffers of its unfinished writes, which the client may still finish, and the
// next input registers anew.
//
// An input is a sequence of events, each an operation byte op and its operands (missing operand
// bytes read as 0):
//   op & 7 in 0..3  a chunk on the data channel when op & 0x08, else on the command channel; its
//                   flags are (op >> 4) & 3 (1 first, 2 last) and (op >> 6) << 4, flags the
//                   plug-in does not know. Then a byte n, n bytes and a byte r: the chunk is the n
//                   bytes r % 32 + 1 times over (up to 8160 bytes).
//   op & 7 == 4     finishes the pending write that the next byte picks (modulo their number):
//                   cancelled when op & 0x08, else completed.
//   op & 7 == 5     an init event with the code in the next byte (1 connects, 3 disconnects).
//   op & 7 == 6     an open event with the code in the next 4 bytes, a length and no data.
//   op & 7 == 7     the result the client gives every later write: the next byte, 0 accepting it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "byte_reader.h"
#include "fake_rdp_client.h"
#include "fuzz_log.h"
#include "fuzz_require.h"
#include "platform/platform.h"
#include "reply_shape.h"

namespace palumo::plugin {

namespace {

const std::string kCommandChannel = "PlmCmd1";
const std::string kDataChannel = "PlmDta1";
const std::size_t kMaxReplyLength = CHANNEL_CHUNK_LENGTH;
const std::size_t kMaxRepeats = 32;
// Any Init unloads the driver before it looks for the new one, and this one does not exist.
const char kUnloadDriver[] = "Init||";

using SimExecute = const char* (*)(const char*);

class ChannelRun {
public:
    ChannelRun() : client_(PALUMO_PLUGIN_PATH) {
        // libFuzzer keeps counting coverage in every instrumented library it has seen loaded, so
        // none may be unmapped under it: this handle, never closed, keeps sim loaded whatever
        // the plug-in does with it. Sim therefore keeps its state between inputs; its "reset"
        // command puts it back to the state after loading.
        const platform::LibraryHandle sim = platform::OpenLibrary(PALUMO_SIM_DRIVER_PATH);
        FuzzRequire(sim != nullptr, "sim loads", PALUMO_SIM_DRIVER_PATH);
        simExecute_ = reinterpret_cast<SimExecute>(platform::FindFunction(sim, "Execute"));
        FuzzRequire(simExecute_ != nullptr, "sim exports Execute", PALUMO_SIM_DRIVER_PATH);
        FuzzRequire(client_.CallEntry() == TRUE, "the plug-in registers its channels", "");
        client_.FireInitEvent(CHANNEL_EVENT_INITIALIZED);
    }

    void Run(ByteReader& input) {
        log_.Trim();
        client_.FireInitEvent(CHANNEL_EVENT_CONNECTED, "fuzz-server");
        while (!input.AtEnd()) {
            Event(input);
            CheckNewWrites();
        }
        End();
    }

private:
    void Event(ByteReader& input) {
        const std::uint8_t op = input.Byte();
        const std::string& channel = (op & 0x08) != 0 ? kDataChannel : kCommandChannel;
        switch (op & 7) {
            case 4:
                FinishPendingWrite(input.Byte(), (op & 0x08) != 0);
                break;
            case 5:
                InitEvent(input.Byte());
                break;
            case 6:
                // A length with no data behind it.
                client_.FireOpenEvent(channel, input.Word(), nullptr, CHANNEL_CHUNK_LENGTH);
                break;
            case 7:
                client_.writeResult = input.Byte();
                break;
            default:
                Chunk(channel, op, input);
                break;
        }
    }

    void InitEvent(std::uint8_t event) {
        client_.FireInitEvent(event, "fuzz-server");
        if (event == CHANNEL_EVENT_TERMINATED) terminated_ = true;
    }

    void Chunk(const std::string& channel, std::uint8_t op, ByteReader& input) {
        const std::string bytes = input.Bytes(input.Byte());
        const std::size_t repeats = input.Byte() % kMaxRepeats + 1;
        std::string chunk;
        for (std::size_t i = 0; i < repeats; ++i) chunk += bytes;
        const UINT32 flags = ((op >> 4) & 3) | ((op >> 6) << 4);
        if ((flags & CHANNEL_FLAG_LAST) != 0 && !terminated_) ++messagesEnded_;
        client_.SendChunk(channel, chunk, flags, static_cast<UINT32>(chunk.size()));
    }

    void FinishPendingWrite(std::uint8_t pick, bool cancel) {
        const std::vector<std::size_t> pending = client_.PendingWrites();
        if (pending.empty()) return;
        const std::size_t index = pending[pick % pending.size()];
        // Also after the connection ended: the bytes are still the plug-in's.
        CheckReply(cancel ? client_.CancelWrite(index) : client_.CompleteWrite(index));
    }

    void CheckNewWrites() {
        FuzzRequire(client_.writes.size() == messagesEnded_,
                    "one reply per request: " + std::to_string(client_.writes.size()) +
                        " writes for " + std::to_string(messagesEnded_) + " requests",
                    "");
        for (; writesChecked_ < client_.writes.size(); ++writesChecked_) {
            const FakeRdpClient::WriteCall& write = client_.writes[writesChecked_];
            FuzzRequire(write.length <= kMaxReplyLength, "a reply fits in one chunk",
                        std::to_string(write.length) + " bytes");
            // A refused write's bytes were read at once; the others are read when they finish.
            if (write.finished) CheckReply(write.bytes);
        }
    }

    static void CheckReply(const std::string& reply) {
        FuzzRequire(reply.size() <= kMaxReplyLength, "a reply fits in one chunk", reply);
        FuzzRequire(IsReplyText(reply), "a reply is OK or ERROR, alone or with |value", reply);
    }

    // Leaves the plug-in as the next input expects it: every write finished, no driver loaded,
    // sim as loaded, no unfinished request, and the client with nothing recorded.
    void End() {
        if (terminated_) Reconnect();
        client_.writeResult = CHANNEL_RC_OK;
        for (const std::size_t index : client_.PendingWrites()) {
            CheckReply(client_.CompleteWrite(index));
        }
        client_.Send(kCommandChannel, kUnloadDriver);
        CheckReply(client_.CompleteWrite(client_.writes.size() - 1));
        simExecute_("reset");
        client_.FireInitEvent(CHANNEL_EVENT_DISCONNECTED);
        client_.writes.clear();
        client_.opens.clear();
        writesChecked_ = 0;
        messagesEnded_ = 0;
    }

    // Registers the channels anew after the client ended the connection, whose unfinished writes
    // the client then cancels, as FreeRDP does.
    void Reconnect() {
        FuzzRequire(client_.CallEntry() == TRUE, "the plug-in registers its channels again", "");
        for (const std::size_t index : client_.PendingWrites())
            CheckReply(client_.CancelWrite(index));
        client_.FireInitEvent(CHANNEL_EVENT_INITIALIZED);
        client_.FireInitEvent(CHANNEL_EVENT_CONNECTED, "fuzz-server");
        terminated_ = false;
    }

    FuzzLog log_;  // first: the plug-in logs to its folder from its load on
    FakeRdpClient client_;
    SimExecute simExecute_ = nullptr;
    std::size_t messagesEnded_ = 0;
    std::size_t writesChecked_ = 0;
    bool terminated_ = false;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static ChannelRun run;
    ByteReader input(data, size);
    run.Run(input);
    return 0;
}

}  // namespace palumo::plugin
