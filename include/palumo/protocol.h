/* What both ends of the plug-in's channels agree on, for C and C++. */
#ifndef PALUMO_PROTOCOL_H
#define PALUMO_PROTOCOL_H

/* The longest reply the plug-in sends: one channel chunk, in bytes. */
#define PALUMO_REPLY_LIMIT 1600

/* The plug-in's answer to a request whose reply would be longer. */
#define PALUMO_RESPONSE_TOO_LONG "ERROR|Response too long"

#endif
