// The server library against a hostile client: whatever comes back on the channel (any bytes, any
// length, replies never asked for, none at all, a connection that ends), a typed call returns a
// value or throws one of the exceptions client.h names, and never crashes, hangs or grows.
//
// An input is a sequence of calls, each an operation byte op, picking the call (op modulo their
// number), and its operands. The channel takes its messages from the same input as the calls ask
// for them: a byte k, then
//   k == 0xFF      the connection is lost;
//   k % 4 == 0     no message within the timeout;
//   else           a message: a byte n and n bytes, (k >> 2) % 32 + 1 times over (up to 8160).
// Past the end of the input the connection is lost, so every input ends.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "byte_reader.h"
#include "fuzz_require.h"
#include "palumo/server/client.h"

namespace {

using palumo::server::Client;
using std::chrono::milliseconds;

const std::uint8_t kConnectionLost = 0xFF;
const unsigned kNoMessageEvery = 4;
const unsigned kMaxRepeats = 32;
// The channel answers at once, so the calls' limits only need to be more than none.
const milliseconds kTimeout(1);

class HostileChannel : public palumo::server::Channel {
public:
    explicit HostileChannel(ByteReader& input) : input_(input) {}

    void Send(const std::string&) override { ++sent_; }

    std::optional<std::string> Receive(milliseconds) override {
        const std::uint8_t kind = input_.Byte();
        if (kind == kConnectionLost || input_.AtEnd()) {
            throw palumo::server::ConnectionLost("the fuzz input has ended");
        }
        if (kind % kNoMessageEvery == 0) return std::nullopt;
        const std::string piece = input_.Bytes(input_.Byte());
        std::string message;
        for (unsigned i = 0; i < (kind >> 2) % kMaxRepeats + 1; ++i) message += piece;
        return message;
    }

    std::size_t Sent() const { return sent_; }

private:
    ByteReader& input_;
    std::size_t sent_ = 0;
};

int Number(ByteReader& input) { return static_cast<int>(input.Word()); }
std::string Text(ByteReader& input) { return input.Bytes(input.Byte()); }

using Call = std::function<void(Client&, ByteReader&)>;

const std::vector<Call>& Calls() {
    static const std::vector<Call> calls = {
        [](Client& client, ByteReader&) { client.Hello(); },
        [](Client& client, ByteReader& input) { client.Init(Text(input)); },
        [](Client& client, ByteReader&) { client.Connect(); },
        [](Client& client, ByteReader&) { client.SerialNumber(); },
        [](Client& client, ByteReader&) { client.LastError(); },
        [](Client& client, ByteReader&) { client.AngleCount(); },
        [](Client& client, ByteReader& input) { client.AngleName(Number(input)); },
        [](Client& client, ByteReader& input) { client.Wavelength(Number(input)); },
        [](Client& client, ByteReader&) { client.Measure(); },
        [](Client& client, ByteReader& input) {
            client.SpectralValue(Number(input), Number(input));
        },
        [](Client& client, ByteReader& input) { client.Spectrum(Number(input)); },
        [](Client& client, ByteReader&) { client.AvailableSettings(); },
        [](Client& client, ByteReader& input) { client.Option(Text(input)); },
        [](Client& client, ByteReader& input) { client.SetOption(Text(input), Text(input)); },
        [](Client& client, ByteReader&) { client.PluginVersion(); },
        [](Client& client, ByteReader&) { client.CalibrationStatus(); },
        [](Client& client, ByteReader&) { client.Unasked(kTimeout); },
        [](Client& client, ByteReader& input) { client.Exchange(Text(input), kTimeout); },
    };
    return calls;
}

// One call; what it may throw ends here, anything else reaches libFuzzer.
void Attempt(const Call& call, Client& client, ByteReader& input) {
    try {
        call(client, input);
    } catch (const palumo::server::CommandError&) {
    } catch (const palumo::server::Timeout&) {
    } catch (const palumo::server::ProtocolError&) {
    } catch (const palumo::server::ConnectionLost&) {
    } catch (const std::invalid_argument&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ByteReader input(data, size);
    auto owned = std::make_unique<HostileChannel>(input);
    const HostileChannel& channel = *owned;
    palumo::server::Timeouts timeouts{kTimeout, kTimeout, kTimeout, kTimeout};
    Client client(std::move(owned), timeouts);
    while (!input.AtEnd()) {
        Attempt(Calls()[input.Byte() % Calls().size()], client, input);
        FuzzRequire(client.Unanswered() <= channel.Sent(), "no more unanswered requests than sent",
                    std::to_string(client.Unanswered()));
    }
    return 0;
}
