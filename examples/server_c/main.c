/* A server application's measuring session from C, through the server library's C interface, here
   with the plug-in loaded in-process (on a Remote Desktop host, open the client with
   palumo_open_wts(NULL, PALUMO_CURRENT_SESSION, NULL) instead). */
#include <stdio.h>

#include "palumo/server/palumo_server.h"

enum { kValueCapacity = 256, kWavelengths = 31 };
static const unsigned kTimeoutMs = 60000;

/* Sends the request; prints why it failed and answers 0 when it did. */
static int Call(palumo_client* client, const char* request, char* value) {
    if (palumo_call(client, request, kTimeoutMs, value, kValueCapacity) == PALUMO_OK) return 1;
    printf("%s failed: %s\n", request, palumo_message(client));
    return 0;
}

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    palumo_client* client = palumo_open_in_process(argv[1]);
    if (client == NULL) {
        printf("cannot load the plug-in %s\n", argv[1]);
        return 1;
    }
    char value[kValueCapacity];
    int ok = Call(client, "Init|sim|", value) && Call(client, "Connect|", value) &&
             Call(client, "Calibrate|", value) && Call(client, "Measure|", value) &&
             Call(client, "GetSerialNumber|", value);
    float spectrum[kWavelengths];
    size_t written = 0;
    if (ok &&
        palumo_spectrum(client, 0, kTimeoutMs, spectrum, kWavelengths, &written) != PALUMO_OK) {
        printf("GetSpectralDataAll|0| failed: %s\n", palumo_message(client));
        ok = 0;
    }
    if (ok) printf("%s: %u values, %.4f at 400 nm\n", value, (unsigned)written, spectrum[0]);
    palumo_close(client);
    return ok ? 0 : 1;
}
