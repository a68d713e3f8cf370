// The channel interface as FreeRDP's own headers declare it.
#include <freerdp/dvc.h>
#include <freerdp/svc.h>

#include <cstddef>

#include "channel_abi.h"

ChannelAbi FreeRdpChannelAbi() { return {PALUMO_CHANNEL_ABI(PALUMO_CHANNEL_ABI_ENTRY)}; }
