/* The server-side library for C and for other languages (C#, Python through their C bindings): a
   client of the plug-in, each call with a timeout, resynchronised after a timeout. */
#ifndef PALUMO_SERVER_H
#define PALUMO_SERVER_H

#include <stddef.h>

#if defined(_WIN32)
#define PALUMO_SERVER_API __declspec(dllimport)
#else
#define PALUMO_SERVER_API
#endif
#if defined(PALUMO_SERVER_BUILD)
#undef PALUMO_SERVER_API
#if defined(_WIN32)
#define PALUMO_SERVER_API __declspec(dllexport)
#else
#define PALUMO_SERVER_API __attribute__((visibility("default")))
#endif
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef struct palumo_client palumo_client;

typedef enum palumo_status {
    PALUMO_OK = 0,
    /* The plug-in answered "ERROR|message"; palumo_message gives the message. */
    PALUMO_COMMAND_ERROR = 1,
    /* No reply within the timeout; the next call resynchronises first. */
    PALUMO_TIMEOUT = 2,
    /* A reply outside the protocol: open a new client. */
    PALUMO_PROTOCOL_ERROR = 3,
    /* The connection is gone: open a new client. */
    PALUMO_CONNECTION_LOST = 4,
    /* A null pointer, a request that is no command text, or a value longer than its buffer. */
    PALUMO_INVALID_ARGUMENT = 5
} palumo_status;

/* A client of the plug-in at plugin_path, loaded into this process and driven through its
   SimulationExecute export. Null when it cannot be loaded. */
PALUMO_SERVER_API palumo_client* palumo_open_in_process(const char* plugin_path);

/* The session id that means the caller's own session (WTS_CURRENT_SESSION). */
#define PALUMO_CURRENT_SESSION 0xFFFFFFFFUL

/* A client over the plug-in's channels through the WTS API. On a Windows Remote Desktop host:
   palumo_open_wts(NULL, PALUMO_CURRENT_SESSION, NULL). In a FreeRDP server: the peer's channel
   manager (WTSOpenServerA), and an event set when the peer disconnects; both must outlive the
   client. Null when the channels cannot be opened (no client, or no plug-in on it). */
PALUMO_SERVER_API palumo_client* palumo_open_wts(void* server, unsigned long session, void* ended);
PALUMO_SERVER_API void palumo_close(palumo_client* client);

/* Sends request ("GetSpectralData|0|5|") and waits at most timeout_ms for its reply. On PALUMO_OK
   the reply's value (what follows "OK|", "" for a bare "OK") is copied with its terminating zero
   into value, which holds capacity bytes. */
PALUMO_SERVER_API palumo_status palumo_call(palumo_client* client, const char* request,
                                            unsigned timeout_ms, char* value, size_t capacity);

/* The 31 values of an angle's spectrum into values, which holds count floats; *written tells how
   many the reply had. */
PALUMO_SERVER_API palumo_status palumo_spectrum(palumo_client* client, int angle,
                                                unsigned timeout_ms, float* values, size_t count,
                                                size_t* written);

/* What the last failed call of the client said (the plug-in's error text, or why it failed);
   valid until the client's next call. */
PALUMO_SERVER_API const char* palumo_message(const palumo_client* client);

#ifdef __cplusplus
}
#endif

#endif
