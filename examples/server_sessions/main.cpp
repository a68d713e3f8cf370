// A server process that serves several Remote Desktop sessions at once: the SDK's RDP host keeps
// listening, and each client that logs on gets a thread of its own with its own typed client on
// that session's channels. Each session measures, labels its instrument with its own number and
// reads the label back, then logs its client off.
// Run as: palumo-server-sessions-example PORT CERTIFICATE PRIVATE_KEY SESSIONS (PORT 0: any free
// port).
#include <chrono>
#include <iostream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "palumo/rdp_host.h"
#include "palumo/server/client.h"
#include "palumo/server/wts_channel.h"

namespace {

constexpr int kReadBacks = 20;

// One session, on its own thread: nothing here is shared with the other sessions.
std::string Serve(palumo::rdp_host::RdpSession& session, int number) {
    using namespace palumo::server;
    Client client(std::make_unique<WtsChannel>(session.Channels()));
    const std::string label = "session " + std::to_string(number);
    client.Init("sim");
    std::ostringstream line;
    line << label << ": ";
    if (!client.Connect() || !client.Calibrate() || !client.Measure() ||
        !client.SetOption("Label", label)) {
        line << "instrument error: " << client.LastError().text;
        return line.str();
    }
    int same = 0;
    for (int round = 0; round < kReadBacks; ++round) same += client.Option("Label") == label;
    line << client.SerialNumber() << ", " << client.AngleName(0) << ": " << client.Spectrum(0)[0]
         << " at " << client.Wavelength(0) << " nm, label read back " << same << " of "
         << kReadBacks;
    return line.str();
}

}  // namespace

int main(int argc, char** argv) {
    using namespace palumo;
    if (argc != 5) return 2;
    const auto port = static_cast<std::uint16_t>(std::stoi(argv[1]));
    const int sessions = std::stoi(argv[4]);
    rdp_host::RdpHost host({"127.0.0.1", port, argv[2], argv[3]});
    std::cout << "Listening on 127.0.0.1:" << host.port() << std::endl;
    std::mutex output;
    std::vector<std::thread> threads;
    for (int number = 1; number <= sessions; ++number) {
        std::shared_ptr<rdp_host::RdpSession> session;
        try {
            session = host.Accept(std::chrono::minutes(1));
        } catch (const rdp_host::SetupError& error) {
            std::cout << "no session: " << error.what() << std::endl;
            continue;
        }
        threads.emplace_back([session, number, &output] {
            std::string line;
            try {
                line = Serve(*session, number);
            } catch (const std::exception& error) {
                line = "session " + std::to_string(number) + " failed: " + error.what();
            }
            session->End();
            const std::lock_guard<std::mutex> lock(output);
            std::cout << line << std::endl;
        });
    }
    for (std::thread& thread : threads) thread.join();
}
