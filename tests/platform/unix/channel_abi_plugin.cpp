// The channel interface as the plug-in declares it, without FreeRDP's headers.
#include <cstddef>

#include "channel_abi.h"
#include "channel_api.h"
#include "dvc_api.h"

ChannelAbi PluginChannelAbi() { return {PALUMO_CHANNEL_ABI(PALUMO_CHANNEL_ABI_ENTRY)}; }
