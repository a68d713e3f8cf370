/* A measuring session through the C interface, as a C program: exits 0 when every reply is the one
   expected, and says which was not otherwise. */
#include <math.h>
#include <stdio.h>
#include <string.h>

#include "palumo/server/palumo_server.h"

enum { kValueCapacity = 64, kSpectrumLength = 31 };
static const unsigned kTimeoutMs = 5000;

/* Returns 0 when the call ends with the expected status and text, and otherwise prints both and
   returns 1 so that main can sum the failures. The text compared is the value on PALUMO_OK and the
   handle's message on any other status. */
static int Expect(palumo_client* client, const char* request, palumo_status status,
                  const char* expected) {
    char value[kValueCapacity] = "";
    const palumo_status got = palumo_call(client, request, kTimeoutMs, value, sizeof value);
    const char* text = got == PALUMO_OK ? value : palumo_message(client);
    if (got == status && strcmp(text, expected) == 0) return 0;
    printf("%s: status %d \"%s\", expected %d \"%s\"\n", request, (int)got, text, (int)status,
           expected);
    return 1;
}

int main(int argc, char** argv) {
    /* Exit code 2 marks a wrong argument count, kept apart from 1, which means a failed load or
       reply; argv[1] is the plug-in path. */
    if (argc != 2) return 2;
    palumo_client* client = palumo_open_in_process(argv[1]);
    if (client == NULL) {
        printf("cannot load %s\n", argv[1]);
        return 1;
    }
    /* Before Init no driver is loaded, so Measure is refused with a command error. */
    int failures = Expect(client, "Measure|", PALUMO_COMMAND_ERROR, "No driver loaded");
    failures += Expect(client, "Init|sim|", PALUMO_OK, "");
    failures += Expect(client, "Connect|", PALUMO_OK, "true");
    failures += Expect(client, "Calibrate|", PALUMO_OK, "true");
    failures += Expect(client, "SetOption|Sample|Red|", PALUMO_OK, "true");
    failures += Expect(client, "Measure|", PALUMO_OK, "true");
    failures +=
        Expect(client, "Frobnicate|", PALUMO_COMMAND_ERROR, "Unknown command \"Frobnicate\"");

    float spectrum[kSpectrumLength];
    size_t written = 0;
    /* The whole spectrum of angle 0 must have all 31 values, the last within 0.001 of 84.8192. */
    if (palumo_spectrum(client, 0, kTimeoutMs, spectrum, kSpectrumLength, &written) != PALUMO_OK ||
        written != kSpectrumLength || fabsf(spectrum[kSpectrumLength - 1] - 84.8192f) > 1e-3f) {
        printf("GetSpectralDataAll|0|: %s\n", palumo_message(client));
        ++failures;
    }
    char small[2];
    /* A two-byte buffer cannot hold the serial number, so the call must be refused as an invalid
       argument. */
    if (palumo_call(client, "GetSerialNumber|", kTimeoutMs, small, sizeof small) !=
        PALUMO_INVALID_ARGUMENT) {
        printf("a value longer than its buffer was not refused\n");
        ++failures;
    }
    palumo_close(client);
    if (failures == 0) printf("C session as expected\n");
    return failures == 0 ? 0 : 1;
}
