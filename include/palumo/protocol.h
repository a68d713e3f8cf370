/* What both ends of the plug-in's channels agree on, for C and C++. */
#ifndef PALUMO_PROTOCOL_H
#define PALUMO_PROTOCOL_H

/* The plug-in's two static virtual channels: requests may come on either, replies go out on the
   second. */
#define PALUMO_REQUEST_CHANNEL "PlmCmd1"
#define PALUMO_REPLY_CHANNEL "PlmDta1"

/* The longest reply the plug-in sends: one channel chunk, in bytes. */
#define PALUMO_REPLY_LIMIT 1600

/* The plug-in's answer to a request whose reply would be longer. */
#define PALUMO_RESPONSE_TOO_LONG "ERROR|Response too long"

#endif
