// A server program on the server library, over real RDP: xfreerdp with the plug-in connects to it
// (run_server_library.py starts both). Its first run is a whole measuring session through the typed
// calls, a call that times out on a slow sim while the next call still gets its own answer, the
// round trip of a typed call beside the raw channel's, and a dropped connection that surfaces as
// ConnectionLost. Its second run takes the client's reconnection: a new session, where the library
// works again, through its C interface. Invoked as the loopback runs the console: PORT
// --connect-timeout SECONDS MODE [dynamic]; with dynamic, over the plug-in's dynamic channel.
#include <chrono>
#include <cstdlib>
#include <iomanip>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "bench_statistics.h"
#include "palumo/rdp_host.h"
#include "palumo/server/client.h"
#include "palumo/server/palumo_server.h"
#include "palumo/server/wts_channel.h"

namespace {

using namespace std::chrono_literals;
using palumo::server::Client;
using Clock = std::chrono::steady_clock;

constexpr auto kInstrumentTimeout = 1000ms;
constexpr char kSlowMeasure[] = "slow 3000";
constexpr int kTimedRounds = 300;
constexpr double kP95 = 0.95;
constexpr char kTimedRequest[] = "GetSpectralData|0|5|";
constexpr unsigned kQuickTimeoutMs = 5000;
constexpr std::size_t kValueCapacity = 64;
constexpr std::size_t kSpectrumLength = 31;

int failures = 0;

void Check(bool passed, const std::string& what) {
    std::cout << (passed ? "ok: " : "FAILED: ") << what << std::endl;
    if (!passed) ++failures;
}

template <typename Call>
double Microseconds(Call call) {
    const auto began = Clock::now();
    call();
    return std::chrono::duration<double, std::micro>(Clock::now() - began).count();
}

void Report(const char* what, const std::vector<double>& times) {
    std::cout << std::fixed << std::setprecision(1) << what << ": median " << Quantile(times, 0.5)
              << " us, p95 " << Quantile(times, kP95) << " us over " << times.size() << " calls"
              << std::endl;
}

void MeasuringSession(Client& client) {
    client.Hello();
    client.Init("sim");
    Check(client.Connect(), "Connect");
    Check(client.SerialNumber() == "SIM-0001", "serial number");
    const int angles = client.AngleCount();
    Check(angles == 5 && client.AngleName(0) == "45as15", "angles");
    Check(client.WavelengthCount() == 31 && client.Wavelength(0) == 400, "wavelengths");
    Check(client.Calibrate(), "Calibrate");
    Check(
        client.SetOption("Label", "batch 7|panel A") && client.Option("Label") == "batch 7|panel A",
        "an option with a bar in it");
    Check(client.Measure() && client.IsDataReady(), "Measure");
    for (int angle = 0; angle < angles; ++angle)
        Check(client.Spectrum(angle).size() == 31, "spectrum of angle " + std::to_string(angle));
    Check(client.SampleCount() == 1, "one sample");
}

// A typed call and the same request on the bare channel, taking turns in the same session.
void RoundTrips(Client& client, palumo::server::Channel& channel) {
    std::vector<double> typed;
    std::vector<double> raw;
    for (int round = 0; round < kTimedRounds; ++round) {
        typed.push_back(Microseconds([&] { client.SpectralValue(0, 5); }));
        raw.push_back(Microseconds([&] {
            channel.Send(kTimedRequest);
            channel.Receive(5s);
        }));
    }
    Report("typed call SpectralValue(0, 5)", typed);
    Report("raw channel GetSpectralData|0|5|", raw);
}

void TimeoutAndRecovery(Client& client) {
    Check(client.Execute(kSlowMeasure) == "ok", "sim made slow");
    const auto began = Clock::now();
    try {
        client.Measure();
        Check(false, "Measure on a slow instrument timed out");
    } catch (const palumo::server::Timeout& timeout) {
        Check(true, std::string("Measure on a slow instrument timed out: ") + timeout.what());
    }
    const std::string serial = client.SerialNumber();
    Check(serial == "SIM-0001",
          "the next call got its own answer (" + serial + ") after " +
              std::to_string(
                  std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - began)
                      .count()) +
              " ms");
    Check(client.Execute("slow 0") == "ok", "sim quick again");
}

void DroppedConnection(Client& client, palumo::rdp_host::RdpSession& session) {
    session.Drop();
    try {
        client.IsConnected();
        Check(false, "a call after the connection dropped fails as ConnectionLost");
    } catch (const palumo::server::ConnectionLost& lost) {
        Check(true,
              std::string("a call after the connection dropped: ConnectionLost: ") + lost.what());
    }
}

// Through the C interface this time, as a C# or Python application would use the library.
void NewSession(const palumo::server::WtsSession& channels, bool dynamic) {
    palumo_channels opened = PALUMO_CHANNELS_STATIC;
    palumo_client* client =
        dynamic ? palumo_open_wts_channels(channels.server, channels.id, channels.ended,
                                           PALUMO_CHANNELS_DYNAMIC_THEN_STATIC, &opened)
                : palumo_open_wts(channels.server, channels.id, channels.ended);
    Check(client != nullptr, "the C interface opens the channels");
    if (!client) return;
    Check(opened == (dynamic ? PALUMO_CHANNELS_DYNAMIC : PALUMO_CHANNELS_STATIC),
          "the C interface opened the channels of the client's kind");
    char value[kValueCapacity] = "";
    const auto call = [&](const char* request) {
        return palumo_call(client, request, kQuickTimeoutMs, value, sizeof value) == PALUMO_OK
                   ? std::string(value)
                   : "status: " + std::string(palumo_message(client));
    };
    Check(call("Hello|") == "Hello", "the greeting in the new session");
    // The plug-in outlives the connection: its driver is still loaded and connected.
    Check(call("IsConnected|") == "true", "the instrument is still connected");
    float spectrum[kSpectrumLength];
    std::size_t written = 0;
    Check(palumo_spectrum(client, 0, kQuickTimeoutMs, spectrum, kSpectrumLength, &written) ==
                  PALUMO_OK &&
              written == kSpectrumLength,
          "a spectrum in the new session");
    palumo_close(client);
}

int Run(const std::vector<std::string>& arguments) {
    if (arguments.size() < 4) {
        std::cerr << "usage: server_library_session PORT --connect-timeout SECONDS "
                     "session|again [--end-session]"
                  << std::endl;
        return 2;
    }
    const auto port = static_cast<std::uint16_t>(std::stoi(arguments[0]));
    const std::chrono::seconds connectTimeout(std::stoi(arguments[2]));
    const std::string& mode = arguments[3];
    const bool dynamic = arguments.size() > 4 && arguments[4] == "dynamic";
    using palumo::server::ChannelKind;
    const ChannelKind kind = dynamic ? ChannelKind::Dynamic : ChannelKind::Static;
    std::unique_ptr<palumo::rdp_host::RdpSession> session;
    {
        // One client per run: the host stops listening once it has one.
        palumo::rdp_host::RdpHost host(
            {"127.0.0.1", port, PALUMO_TEST_CERTIFICATE, PALUMO_TEST_PRIVATE_KEY, kind});
        std::cout << "Listening on 127.0.0.1:" << host.port() << std::endl;
        session = host.Accept(connectTimeout);
    }
    if (mode == "session") {
        auto channel = std::make_unique<palumo::server::WtsChannel>(session->Channels(), kind);
        palumo::server::Channel& raw = *channel;
        palumo::server::Timeouts timeouts;
        timeouts.instrument = kInstrumentTimeout;
        Client client(std::move(channel), timeouts);
        MeasuringSession(client);
        RoundTrips(client, raw);
        TimeoutAndRecovery(client);
        DroppedConnection(client, *session);
    } else {
        NewSession(session->Channels(), dynamic);
        session->End();
    }
    return failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return Run(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::exception& error) {
        std::cout << "FAILED: " << error.what() << std::endl;
        return 1;
    }
}
