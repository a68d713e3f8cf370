/* What both ends of the plug-in's channels agree on, for C and C++. */
#ifndef PALUMO_PROTOCOL_H
#define PALUMO_PROTOCOL_H

/* The plug-in's two static virtual channels: requests may come on either, replies go out on the
   second. */
#define PALUMO_REQUEST_CHANNEL "PlmCmd1"
#define PALUMO_REPLY_CHANNEL "PlmDta1"

/* The plug-in's dynamic virtual channel: requests and their replies travel on this one channel,
   each request and each reply one message. */
#define PALUMO_DYNAMIC_CHANNEL "PlmDvc1"

/* A request is a command name, then each parameter closed by the separator:
   "GetSpectralData|0|5|". A reply is PALUMO_REPLY_OK or PALUMO_REPLY_ERROR, then the separator and
   the value when there is one: "OK|12.34568". */
#define PALUMO_SEPARATOR "|"
/* How a separator inside an option's name or value travels. */
#define PALUMO_ESCAPED_SEPARATOR "&vert;"
#define PALUMO_REPLY_OK "OK"
#define PALUMO_REPLY_ERROR "ERROR"

/* Between the values of a spectrum in a reply. */
#define PALUMO_SPECTRUM_SEPARATOR ";"

/* The command a server sends to see that the plug-in answers: "Hello|" is answered "OK|Hello". */
#define PALUMO_GREETING "Hello"

/* The longest request the plug-in takes, in bytes; a longer one is discarded whole and answered
   PALUMO_REQUEST_TOO_LONG. */
#define PALUMO_REQUEST_LIMIT 65536
#define PALUMO_REQUEST_TOO_LONG PALUMO_REPLY_ERROR PALUMO_SEPARATOR "Request too long"

/* The longest reply the plug-in sends: one channel chunk, in bytes. */
#define PALUMO_REPLY_LIMIT 1600

/* The plug-in's answer to a request whose reply would be longer. */
#define PALUMO_RESPONSE_TOO_LONG PALUMO_REPLY_ERROR PALUMO_SEPARATOR "Response too long"

/* The plug-in's own error texts, which follow "ERROR|" (a driver's errors are its own). */
#define PALUMO_ERROR_UNKNOWN_COMMAND "Unknown command"        /* then the name in double quotes */
#define PALUMO_ERROR_COMMAND_FAILED "Error executing command" /* then the name, and why */
#define PALUMO_ERROR_NO_DRIVER "No driver loaded"
#define PALUMO_ERROR_MISSING_PARAMETER "Missing parameter"
#define PALUMO_ERROR_INVALID_DRIVER_NAME "Invalid driver name"

#endif
