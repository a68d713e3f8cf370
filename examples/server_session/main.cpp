// A server application's measuring session through the typed client, here with the plug-in loaded
// in-process (on a Remote Desktop host the channel would be the WTS one).
#include <iostream>

#include "palumo/server/client.h"
#include "palumo/server/in_process_channel.h"

int main(int argc, char** argv) {
    using namespace palumo::server;
    if (argc != 2) return 2;
    Client client(std::make_unique<InProcessChannel>(argv[1]));
    client.Init("sim");
    if (!client.Connect() || !client.Calibrate() || !client.Measure()) {
        std::cout << "instrument error: " << client.LastError().text << '\n';
        return 1;
    }
    const std::vector<float> spectrum = client.Spectrum(0);
    std::cout << client.AngleName(0) << ", " << client.Wavelength(0) << " nm: " << spectrum[0]
              << '\n';
}
