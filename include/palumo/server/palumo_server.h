/* The server-side library for C and for other languages (C#, Python through their C bindings): a
   client of the plug-in, each call with a timeout, resynchronised after a timeout.

   Threads: a client may be shared. Its calls take turns inside the library, so each call gets its
   own reply; a call's timeout also bounds its wait for another thread's call. palumo_message
   tells each thread about its own last call. palumo_close must not overlap any other call of the
   client. */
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
    /* A null pointer, a request that is no command text (a name of letters and digits, then
       "|"), or a value longer than its buffer; palumo_message says which, and the size needed.
       Nothing was sent. */
    PALUMO_INVALID_ARGUMENT = 5
} palumo_status;

/* The limits of a client's calls, in milliseconds. A call with the timeout PALUMO_DEFAULT_TIMEOUT
   takes the one for its request: load for "Init", instrument for Connect, Disconnect, Execute,
   Calibrate, CalibrateStep, AbortCalibration, Measure and Configure, quick for the rest. */
typedef struct palumo_timeouts {
    unsigned quick_ms;      /* 5000 at first */
    unsigned load_ms;       /* 15000 */
    unsigned instrument_ms; /* 60000 */
    /* The longest wait within one call for the replies of requests given up on (120000); the
       call's own timeout bounds it too, and what is left goes on at the next call. */
    unsigned resynchronise_ms;
} palumo_timeouts;

#define PALUMO_DEFAULT_TIMEOUT 0U

/* A client of the plug-in at plugin_path, loaded into this process and driven through its
   SimulationExecute export. Null when it cannot be loaded: palumo_open_message says why. */
PALUMO_SERVER_API palumo_client* palumo_open_in_process(const char* plugin_path);

/* The session id that means the caller's own session (WTS_CURRENT_SESSION). */
#define PALUMO_CURRENT_SESSION 0xFFFFFFFFUL

/* A client over the plug-in's channels through the WTS API. On a Windows Remote Desktop host:
   palumo_open_wts(NULL, PALUMO_CURRENT_SESSION, NULL). In a FreeRDP server: the peer's channel
   manager (WTSOpenServerA), and an event set when the peer disconnects; both must outlive the
   client. Null when the channels cannot be opened (no client, or no plug-in on it):
   palumo_open_message says why. */
PALUMO_SERVER_API palumo_client* palumo_open_wts(void* server, unsigned long session, void* ended);

/* Which of the plug-in's channels to open through the WTS API. */
typedef enum palumo_channels {
    PALUMO_CHANNELS_STATIC = 0,             /* PlmCmd1 and PlmDta1, as palumo_open_wts */
    PALUMO_CHANNELS_DYNAMIC = 1,            /* the dynamic channel PlmDvc1 */
    PALUMO_CHANNELS_DYNAMIC_THEN_STATIC = 2 /* PlmDvc1, or the static ones when the client has
                                               no dynamic plug-in */
} palumo_channels;

/* palumo_open_wts with the channels of that kind. When opened is not null it receives the kind
   that was opened: PALUMO_CHANNELS_STATIC or PALUMO_CHANNELS_DYNAMIC. Opening the dynamic channel
   waits for the client's answer, at most 10 s. */
PALUMO_SERVER_API palumo_client* palumo_open_wts_channels(void* server, unsigned long session,
                                                          void* ended, palumo_channels channels,
                                                          palumo_channels* opened);

/* Why this thread's last palumo_open_in_process or palumo_open_wts returned null; "" after one
   that succeeded. Valid until this thread opens a client again. */
PALUMO_SERVER_API const char* palumo_open_message(void);

PALUMO_SERVER_API void palumo_close(palumo_client* client);

PALUMO_SERVER_API palumo_status palumo_get_timeouts(const palumo_client* client,
                                                    palumo_timeouts* timeouts);
PALUMO_SERVER_API palumo_status palumo_set_timeouts(palumo_client* client,
                                                    const palumo_timeouts* timeouts);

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

/* Whether the plug-in answers the greeting "Hello|" with "OK|Hello". */
PALUMO_SERVER_API palumo_status palumo_hello(palumo_client* client, unsigned timeout_ms);

/* The plug-in's version ("1.0.0") into value. A plug-in older than this request answers
   PALUMO_COMMAND_ERROR, with the message Unknown command "GetPluginVersion". */
PALUMO_SERVER_API palumo_status palumo_plugin_version(palumo_client* client, unsigned timeout_ms,
                                                      char* value, size_t capacity);

/* Requests sent whose replies have not come yet: more than none only after a timeout. */
PALUMO_SERVER_API size_t palumo_unanswered(const palumo_client* client);

/* What this thread's last call of the client failed on: the plug-in's error text, or why the call
   failed. "" after a call that succeeded. Valid until this thread's next call of the client. */
PALUMO_SERVER_API const char* palumo_message(const palumo_client* client);

/* A parameter for a request, with each "|" written as "&vert;", into escaped, which holds
   capacity bytes; *needed tells the bytes it takes with its terminating zero.
   PALUMO_INVALID_ARGUMENT when it does not fit, or when text holds "&vert;" itself, which the
   plug-in would read as "|". */
PALUMO_SERVER_API palumo_status palumo_escape(const char* text, char* escaped, size_t capacity,
                                              size_t* needed);

/* A value from a reply with each "&vert;" back as "|", into text, likewise. */
PALUMO_SERVER_API palumo_status palumo_unescape(const char* escaped, char* text, size_t capacity,
                                                size_t* needed);

#ifdef __cplusplus
}
#endif

#endif
