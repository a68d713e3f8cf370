// A server application over real RDP on one Linux machine: the SDK's RDP host listens on loopback,
// the stock xfreerdp connects with the plug-in, and the application measures through the typed
// client on the plug-in's channels, then logs the client off.
// Run as: palumo-server-rdp-example PORT CERTIFICATE PRIVATE_KEY (PORT 0: any free port).
#include <chrono>
#include <iostream>
#include <string>

#include "palumo/rdp_host.h"
#include "palumo/server/client.h"
#include "palumo/server/wts_channel.h"

int main(int argc, char** argv) {
    using namespace palumo;
    if (argc != 4) return 2;
    const auto port = static_cast<std::uint16_t>(std::stoi(argv[1]));
    std::unique_ptr<rdp_host::RdpSession> session;
    {
        rdp_host::RdpHost host({"127.0.0.1", port, argv[2], argv[3]});
        std::cout << "Listening on 127.0.0.1:" << host.port() << std::endl;
        session = host.Accept(std::chrono::minutes(1));
    }
    server::Client client(std::make_unique<server::WtsChannel>(session->Channels()));
    client.Init("sim");
    const bool measured = client.Connect() && client.Calibrate() && client.Measure();
    if (measured) {
        std::cout << client.SerialNumber() << ", " << client.AngleName(0) << ": "
                  << client.Spectrum(0)[0] << " at " << client.Wavelength(0) << " nm" << std::endl;
    } else {
        std::cout << "instrument error: " << client.LastError().text << std::endl;
    }
    session->End();
    return measured ? 0 : 1;
}
